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

// The free cell nearest to wanted, looking ring by ring around it, the cells of a ring
// nearest first.
QPoint nearestFree(const QHash<quint64, int> &taken, QPoint wanted) {
    if (!taken.contains(key(wanted)))
        return wanted;
    for (int r = 1;; ++r) {
        std::vector<QPoint> ring;
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (std::max(std::abs(dx), std::abs(dy)) == r)
                    ring.emplace_back(dx, dy);
        std::stable_sort(ring.begin(), ring.end(), [](QPoint a, QPoint b) {
            return a.x() * a.x() + a.y() * a.y() < b.x() * b.x() + b.y() * b.y();
        });
        for (const QPoint offset : ring)
            if (!taken.contains(key(wanted + offset)))
                return wanted + offset;
    }
}

} // namespace

QPoint WalkMapLayout::step(int direction) {
    static const QPoint steps[DirectionCount] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, -1},
                                                 {1, 0},   {-1, 1}, {0, 1},  {1, 1}};
    return steps[direction];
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
    int eastEdge = -2; // the easternmost column taken so far
    int southEdge = 0;
    int westEdge = 0;
    const auto put = [&](int photo, QPoint cell) {
        result.cells[size_t(photo)] = cell;
        placed[size_t(photo)] = true;
        taken.insert(key(cell), photo);
        eastEdge = std::max(eastEdge, cell.x());
        westEdge = std::min(westEdge, cell.x());
        southEdge = std::max(southEdge, cell.y());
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
                put(edge.photo, nearestFree(taken, result.cells[size_t(photo)] + edge.step));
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
