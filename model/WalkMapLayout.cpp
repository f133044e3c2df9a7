// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapLayout.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "WalkChecker.h"

#include <QHash>
#include <algorithm>
#include <deque>

namespace pelorin {

namespace {

struct Edge {
    int photo;
    QPoint step;
};

quint64 key(QPoint cell) {
    return (quint64(quint32(cell.x())) << 32) | quint32(cell.y());
}

// The cells of the ring r around a cell, nearest first (the cell itself for r = 0).
std::vector<QPoint> ring(int r) {
    std::vector<QPoint> offsets;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            if (std::max(std::abs(dx), std::abs(dy)) == r)
                offsets.emplace_back(dx, dy);
    std::stable_sort(offsets.begin(), offsets.end(), [](QPoint a, QPoint b) {
        return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
    });
    return offsets;
}

// How far around the wanted cell a cell is looked for whose links run clear; beyond it the
// nearest free cell will do.
constexpr int ClearSearchRadius = 3;

} // namespace

QPoint WalkMapLayout::step(int direction) {
    static const QPoint steps[DirectionCount] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, -1},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    return steps[direction];
}

QPointF WalkMapLayout::centre(QPoint cell) {
    return QPointF(cell.x() * CellWidth, cell.y() * CellHeight);
}

QRectF WalkMapLayout::photoBox(QPoint cell) {
    const QPointF point = centre(cell);
    const double halfWidth = ThumbnailWidth / 2.0 + FrameMargin;
    const double above = ThumbnailHeight / 2.0 + FrameMargin;
    return QRectF(point.x() - halfWidth, point.y() - above, 2 * halfWidth,
                  above + ThumbnailHeight / 2.0 + LabelHeight);
}

bool WalkMapLayout::crosses(QPointF a, QPointF b, const QRectF &box) {
    // The part of the line inside each slab of the box, by the line's parameter 0..1.
    double enter = 0, leave = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double from[2] = {a.x(), a.y()};
    const double low[2] = {box.left(), box.top()};
    const double high[2] = {box.right(), box.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (from[axis] < low[axis] || from[axis] > high[axis])
                return false;
            continue;
        }
        double t0 = (low[axis] - from[axis]) / d[axis];
        double t1 = (high[axis] - from[axis]) / d[axis];
        if (t0 > t1)
            std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    return true;
}

WalkMapLayout::Result WalkMapLayout::place(const PhotoTable &table, int start) {
    const int count = table.count();
    const auto targets = WalkChecker::linkTargets(table);
    std::vector<std::vector<Edge>> edges(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int t = targets[size_t(n)][size_t(d)];
            if (t < 0 || t == n)
                continue;
            // A link places its target from its photo and its photo from its target.
            edges[size_t(n)].push_back({t, step(d)});
            edges[size_t(t)].push_back({n, -step(d)});
        }
    }

    Result result;
    result.cells.assign(size_t(count), QPoint());
    result.apart.assign(size_t(count), false);
    std::vector<bool> placed(size_t(count), false);
    QHash<quint64, int> taken;
    taken.reserve(count);
    // The links drawn so far, by each cell of the grid their bounds cover.
    QMultiHash<quint64, std::pair<int, int>> linesByCell;
    int eastEdge = -2; // the easternmost column taken so far
    int southEdge = 0;
    int westEdge = 0;

    // Whether the line between two cells passes through a photo other than theirs.
    const auto lineHitsPhoto = [&](QPoint a, QPoint b) {
        for (int y = std::min(a.y(), b.y()); y <= std::max(a.y(), b.y()); ++y)
            for (int x = std::min(a.x(), b.x()); x <= std::max(a.x(), b.x()); ++x) {
                const QPoint cell(x, y);
                if (cell != a && cell != b && taken.contains(key(cell)) &&
                    crosses(centre(a), centre(b), photoBox(cell)))
                    return true;
            }
        return false;
    };
    // How many lines photo would make run through others at cell: its own links to the
    // photos placed, and the lines already drawn through the cell.
    const auto clashes = [&](int photo, QPoint cell) {
        int found = 0;
        for (const Edge &edge : edges[size_t(photo)])
            if (placed[size_t(edge.photo)] && lineHitsPhoto(cell, result.cells[size_t(edge.photo)]))
                ++found;
        for (auto line = linesByCell.constFind(key(cell));
             line != linesByCell.cend() && line.key() == key(cell); ++line)
            if (crosses(centre(result.cells[size_t(line->first)]),
                        centre(result.cells[size_t(line->second)]), photoBox(cell)))
                ++found;
        return found;
    };
    const auto cellFor = [&](int photo, QPoint wanted) {
        QPoint best;
        int fewest = -1;
        for (int r = 0;; ++r) {
            for (const QPoint offset : ring(r)) {
                const QPoint cell = wanted + offset;
                if (taken.contains(key(cell)))
                    continue;
                if (r > ClearSearchRadius && fewest >= 0)
                    return best;
                const int found = clashes(photo, cell);
                if (found == 0)
                    return cell;
                if (fewest < 0 || found < fewest) {
                    fewest = found;
                    best = cell;
                }
            }
        }
    };
    const auto put = [&](int photo, QPoint cell) {
        result.cells[size_t(photo)] = cell;
        placed[size_t(photo)] = true;
        taken.insert(key(cell), photo);
        eastEdge = std::max(eastEdge, cell.x());
        westEdge = std::min(westEdge, cell.x());
        southEdge = std::max(southEdge, cell.y());
        for (const Edge &edge : edges[size_t(photo)]) {
            if (!placed[size_t(edge.photo)] || edge.photo == photo)
                continue;
            const QPoint other = result.cells[size_t(edge.photo)];
            for (int y = std::min(cell.y(), other.y()); y <= std::max(cell.y(), other.y()); ++y)
                for (int x = std::min(cell.x(), other.x()); x <= std::max(cell.x(), other.x()); ++x)
                    linesByCell.insert(key(QPoint(x, y)), {photo, edge.photo});
        }
    };
    const auto placeGroup = [&](int root) {
        // Each group begins east of the groups before it.
        const int column = eastEdge + 2;
        put(root, QPoint(column, 0));
        std::deque<int> queue{root};
        while (!queue.empty()) {
            const int photo = queue.front();
            queue.pop_front();
            for (const Edge &edge : edges[size_t(photo)]) {
                if (placed[size_t(edge.photo)])
                    continue;
                put(edge.photo, cellFor(edge.photo, result.cells[size_t(photo)] + edge.step));
                queue.push_back(edge.photo);
            }
        }
    };
    if (start >= 0 && start < count && !edges[size_t(start)].empty())
        placeGroup(start);
    for (int n = 0; n < count; ++n)
        if (!placed[size_t(n)] && !edges[size_t(n)].empty())
            placeGroup(n);

    // The photos apart, in photo order, in rows as wide as the map (at least 8).
    const int first = eastEdge < 0 ? 0 : westEdge;
    const int width = std::max(8, eastEdge < 0 ? 0 : eastEdge - westEdge + 1);
    const int row = eastEdge < 0 ? 0 : southEdge + 2;
    int apart = 0;
    for (int n = 0; n < count; ++n) {
        if (placed[size_t(n)])
            continue;
        result.apart[size_t(n)] = true;
        put(n, QPoint(first + apart % width, row + apart / width));
        ++apart;
    }
    return result;
}

} // namespace pelorin
