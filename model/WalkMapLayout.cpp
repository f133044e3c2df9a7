// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapLayout.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "WalkChecker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <unordered_map>

namespace pelorin {

namespace {

struct Edge {
    int photo;
    QPoint step;
    int link; // photo * DirectionCount + direction of the link it comes from
};

// Values by cell of the grid, kept in square tiles: the cells along a line or around a
// cell mostly share a tile, which is then looked up once.
template <typename T> class CellGrid {
public:
    // The value at cell, or null where nothing was ever stored near it.
    const T *find(QPoint cell) const {
        const Tile *tile = tileOf(cell);
        return tile ? &(*tile)[index(cell)] : nullptr;
    }
    T &operator[](QPoint cell) {
        Tile *tile = tileOf(cell);
        if (!tile) {
            auto made = std::make_unique<Tile>();
            tile = made.get();
            m_tiles.emplace(tileKey(cell), std::move(made));
            m_last = {tileKey(cell), tile};
        }
        return (*tile)[index(cell)];
    }

private:
    static constexpr int Shift = 5;
    static constexpr int Side = 1 << Shift;
    using Tile = std::array<T, Side * Side>;

    static quint64 tileKey(QPoint cell) {
        return (quint64(quint32(cell.x() >> Shift)) << 32) | quint32(cell.y() >> Shift);
    }
    static size_t index(QPoint cell) {
        return size_t((cell.y() & (Side - 1)) * Side + (cell.x() & (Side - 1)));
    }
    Tile *tileOf(QPoint cell) const {
        const quint64 key = tileKey(cell);
        if (m_last.second && m_last.first == key)
            return m_last.second;
        const auto found = m_tiles.find(key);
        if (found == m_tiles.end())
            return nullptr;
        m_last = {key, found->second.get()};
        return m_last.second;
    }

    std::unordered_map<quint64, std::unique_ptr<Tile>> m_tiles;
    mutable std::pair<quint64, Tile *> m_last{0, nullptr};
};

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

// A photo's box lies within the rectangle of its cell, so a line can run through only the
// photos of the cells whose rectangles it passes.
static_assert(WalkMapLayout::ThumbnailWidth / 2 + WalkMapLayout::FrameMargin <
                  WalkMapLayout::CellWidth / 2 &&
              WalkMapLayout::ThumbnailHeight / 2 + WalkMapLayout::FrameMargin <
                  WalkMapLayout::CellHeight / 2 &&
              WalkMapLayout::ThumbnailHeight / 2 + WalkMapLayout::LabelHeight <
                  WalkMapLayout::CellHeight / 2);

// Calls visit(cell) for each cell whose rectangle the straight line between the points of
// cells a and b touches, a and b included, until visit returns false: the cells of a long
// line in a time of its length, not of the area it spans. Cell rectangles are centred on
// their points; a few cells merely touched at a corner are visited too.
template <typename Visit> void forEachCellAlong(QPoint a, QPoint b, Visit visit) {
    if (a.x() > b.x())
        std::swap(a, b);
    // Rounding may widen a column's rows by one; never narrow them.
    constexpr double Slack = 1e-9;
    const double slope = a.x() == b.x() ? 0.0 : double(b.y() - a.y()) / (b.x() - a.x());
    for (int x = a.x(); x <= b.x(); ++x) {
        int top = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
        if (a.x() != b.x()) {
            // The part of the line over this column, in cell units.
            const double y0 = a.y() + slope * (std::max(x - 0.5, double(a.x())) - a.x());
            const double y1 = a.y() + slope * (std::min(x + 0.5, double(b.x())) - a.x());
            top = int(std::ceil(std::min(y0, y1) - 0.5 - Slack));
            bottom = int(std::floor(std::max(y0, y1) + 0.5 + Slack));
        }
        for (int y = top; y <= bottom; ++y)
            if (!visit(QPoint(x, y)))
                return;
    }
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
    // Most lines that pass a cell miss its photo to one side: told apart without dividing.
    if (std::max(a.x(), b.x()) < box.left() || std::min(a.x(), b.x()) > box.right() ||
        std::max(a.y(), b.y()) < box.top() || std::min(a.y(), b.y()) > box.bottom())
        return false;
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
    return place(WalkChecker::linkTargets(table), start);
}

WalkMapLayout::Result WalkMapLayout::place(const Targets &targets, int start) {
    const int count = int(targets.size());
    std::vector<std::vector<Edge>> edges(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        for (int d = 0; d < DirectionCount; ++d) {
            const int t = targets[size_t(n)][size_t(d)];
            if (t < 0 || t == n)
                continue;
            // A link places its target from its photo and its photo from its target.
            edges[size_t(n)].push_back({t, step(d), n * DirectionCount + d});
            edges[size_t(t)].push_back({n, -step(d), n * DirectionCount + d});
        }
    }

    Result result;
    result.cells.assign(size_t(count), QPoint());
    result.apart.assign(size_t(count), false);
    result.placedAt.assign(size_t(count), -1);
    result.followedAt.assign(size_t(count), -1);
    result.placedBy.assign(size_t(count), -1);
    result.straight.assign(size_t(count), true);
    int steps = 0;
    std::vector<bool> placed(size_t(count), false);
    CellGrid<bool> taken;
    const auto isTaken = [&taken](QPoint cell) {
        const bool *found = taken.find(cell);
        return found && *found;
    };
    // The links drawn so far, by each cell of the grid they pass: a list through lines for
    // each cell, from the last line added (a number one past its place, 0 for none).
    // Millions of passes of a large walk in a few large blocks, neither a small array a cell
    // nor one array copied as it grows.
    struct Line {
        int from, to;
        int next; // one past the place of the cell's line before, 0 for none
    };
    constexpr int BlockShift = 16;
    std::vector<std::unique_ptr<Line[]>> lineBlocks;
    int lineCount = 0;
    const auto line = [&lineBlocks](int at) -> const Line & {
        return lineBlocks[size_t(at >> BlockShift)][size_t(at & ((1 << BlockShift) - 1))];
    };
    CellGrid<int> linesByCell;
    int eastEdge = -2; // the easternmost column taken so far
    int southEdge = 0;
    int westEdge = 0;

    // Whether the line between two cells passes through a photo other than theirs.
    const auto lineHitsPhoto = [&](QPoint a, QPoint b) {
        const QPointF from = centre(a), to = centre(b);
        bool hit = false;
        forEachCellAlong(a, b, [&](QPoint cell) {
            hit = cell != a && cell != b && isTaken(cell) && crosses(from, to, photoBox(cell));
            return !hit;
        });
        return hit;
    };
    // How many lines photo would make run through others at cell, counted up to enough: the
    // lines already drawn through the cell, and its own links to the photos placed.
    // Whether the line to each photo linked hits a photo, found once for a pair of links.
    std::vector<std::pair<int, bool>> hits;
    const auto clashes = [&](int photo, QPoint cell, int enough) {
        int found = 0;
        const QRectF box = photoBox(cell);
        if (const int *last = linesByCell.find(cell))
            for (int at = *last; at != 0;) {
                const Line &passing = line(at - 1);
                at = passing.next;
                if (crosses(centre(result.cells[size_t(passing.from)]),
                            centre(result.cells[size_t(passing.to)]), box) &&
                    ++found == enough)
                    return found;
            }
        hits.clear();
        for (const Edge &edge : edges[size_t(photo)]) {
            if (!placed[size_t(edge.photo)])
                continue;
            const auto known = std::find_if(hits.begin(), hits.end(), [&edge](const auto &hit) {
                return hit.first == edge.photo;
            });
            const bool hit =
                known != hits.end()
                    ? known->second
                    : hits.emplace_back(edge.photo,
                                        lineHitsPhoto(cell, result.cells[size_t(edge.photo)]))
                          .second;
            if (hit && ++found == enough)
                return found;
        }
        return found;
    };
    std::vector<std::vector<QPoint>> rings; // made once each, as far out as needed
    const auto cellFor = [&](int photo, QPoint wanted) {
        QPoint best;
        int fewest = -1;
        result.straight[size_t(photo)] = false;
        for (int r = 0;; ++r) {
            if (size_t(r) == rings.size())
                rings.push_back(ring(r));
            for (const QPoint offset : rings[size_t(r)]) {
                const QPoint cell = wanted + offset;
                if (isTaken(cell))
                    continue;
                if (r > ClearSearchRadius && fewest >= 0)
                    return best;
                // A cell no better than the best one found need not be counted to the end.
                const int found =
                    clashes(photo, cell, fewest < 0 ? std::numeric_limits<int>::max() : fewest);
                if (found == 0) {
                    result.straight[size_t(photo)] = fewest < 0;
                    return cell;
                }
                if (fewest < 0 || found < fewest) {
                    fewest = found;
                    best = cell;
                }
            }
        }
    };
    const auto put = [&](int photo, QPoint cell) {
        result.cells[size_t(photo)] = cell;
        result.placedAt[size_t(photo)] = steps++;
        placed[size_t(photo)] = true;
        taken[cell] = true;
        eastEdge = std::max(eastEdge, cell.x());
        westEdge = std::min(westEdge, cell.x());
        southEdge = std::max(southEdge, cell.y());
        for (const Edge &edge : edges[size_t(photo)]) {
            if (!placed[size_t(edge.photo)] || edge.photo == photo)
                continue;
            const QPoint other = result.cells[size_t(edge.photo)];
            forEachCellAlong(cell, other, [&](QPoint passed) {
                // The cells of its ends are taken: no photo is placed there to meet it.
                if (passed == cell || passed == other)
                    return true;
                if (lineCount >> BlockShift == int(lineBlocks.size()))
                    lineBlocks.push_back(std::make_unique_for_overwrite<Line[]>(1 << BlockShift));
                int &last = linesByCell[passed];
                lineBlocks.back()[size_t(lineCount & ((1 << BlockShift) - 1))] = {photo, edge.photo,
                                                                                  last};
                last = ++lineCount;
                return true;
            });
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
            result.followedAt[size_t(photo)] = steps++;
            for (const Edge &edge : edges[size_t(photo)]) {
                if (placed[size_t(edge.photo)])
                    continue;
                result.placedBy[size_t(edge.photo)] = edge.link;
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

bool WalkMapLayout::keepsPlaces(const Result &layout, const Targets &before, const Targets &after) {
    const size_t count = layout.cells.size();
    if (before.size() != count || after.size() != count)
        return false;
    // The links that led to a photo: taking one away places that photo from elsewhere.
    std::vector<bool> leading(count * DirectionCount, false);
    for (const int link : layout.placedBy)
        if (link >= 0)
            leading[size_t(link)] = true;
    const auto placing = [count](const Targets &targets, size_t photo, int direction) {
        const int target = targets[photo][size_t(direction)];
        return target >= 0 && size_t(target) != photo ? size_t(target) : count;
    };
    const auto besides = [&layout](size_t a, size_t b) {
        const QPoint apart = layout.cells[a] - layout.cells[b];
        return std::abs(apart.x()) <= 1 && std::abs(apart.y()) <= 1;
    };
    // Whether photo was placed before following the links of from reached link: before they
    // were followed at all, or from them by an earlier link (each photo's links are followed
    // in the order of their numbers).
    const auto placedBefore = [&](size_t photo, size_t from, int link) {
        if (layout.placedAt[photo] < layout.followedAt[from])
            return true;
        const int by = layout.placedBy[photo];
        if (by < 0 || by > link)
            return false;
        const size_t owner = size_t(by / DirectionCount);
        const int target = before[owner][size_t(by % DirectionCount)];
        return (owner == photo ? size_t(target) : owner) == from;
    };
    for (size_t n = 0; n < count; ++n) {
        for (int d = 0; d < DirectionCount; ++d) {
            const size_t was = placing(before, n, d);
            const size_t is = placing(after, n, d);
            if (was == is)
                continue;
            if (was < count) {
                // Gone: it counted against the cells the later of the two looked at before
                // the one it took, unless it took the first.
                const size_t later = layout.placedAt[n] > layout.placedAt[was] ? n : was;
                if (leading[n * DirectionCount + size_t(d)] || !besides(n, was) ||
                    !layout.straight[later])
                    return false;
            }
            if (is < count) {
                // Made: each end must be placed before the other's links reach it, or the
                // new link would place it.
                const int link = int(n) * DirectionCount + d;
                if (layout.apart[n] || layout.apart[is] || !besides(n, is) ||
                    !placedBefore(is, n, link) || !placedBefore(n, is, link))
                    return false;
            }
        }
    }
    return true;
}

} // namespace pelorin
