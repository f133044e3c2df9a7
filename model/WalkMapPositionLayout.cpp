// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapPositionLayout.h"

#include "CaptureProjection.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace pelorin {

namespace {

// The rows apart are at least this many cells wide, even under a narrower or empty map.
constexpr double SameSpot = 0.5;      // metres: closer photos tell nothing of the spacing
constexpr double TimeNeighbour = 300; // seconds
constexpr int LeastApartRow = 8;

// x goes to the high 32 bits and y to the low ones, as unsigned values, so negative cells keep
// keys of their own.
quint64 cellKey(QPoint cell) {
    return (quint64(quint32(cell.x())) << 32) | quint32(cell.y());
}

// The median distance from a photo to its nearest neighbour beyond SameSpot, in metres.
double usualSpacing(const std::vector<std::optional<QPointF>> &metres) {
    std::vector<double> nearest;
    for (size_t a = 0; a < metres.size(); ++a) {
        if (!metres[a])
            continue;
        double best = std::numeric_limits<double>::infinity();
        for (size_t b = 0; b < metres.size(); ++b) {
            if (b == a || !metres[b])
                continue;
            const double d =
                std::hypot(metres[b]->x() - metres[a]->x(), metres[b]->y() - metres[a]->y());
            // Pairs within SameSpot are skipped, so photos taken from one place do not pull the
            // spacing toward zero.
            if (d > SameSpot)
                best = std::min(best, d);
        }
        if (std::isfinite(best))
            nearest.push_back(best);
    }
    if (nearest.empty())
        return 1;
    // For an even count this takes the upper middle: of 2, 3, 5 and 9 metres it gives 5.
    const auto middle = nearest.begin() + std::ptrdiff_t(nearest.size() / 2);
    std::nth_element(nearest.begin(), middle, nearest.end());
    // At least a metre, so dividing by it below cannot spread a cluster of close photos far apart.
    return std::max(*middle, 1.0);
}

} // namespace

WalkMapLayout::Result WalkMapPositionLayout::place(const std::vector<PhotoCapture> &captures,
                                                   int count) {
    std::vector<PhotoCapture> known(size_t(std::max(count, 0)));
    std::copy_n(captures.begin(), std::min(captures.size(), known.size()), known.begin());
    const std::vector<std::optional<QPointF>> metres = CaptureProjection::toMetres(known);

    WalkMapLayout::Result result;
    result.cells.assign(known.size(), QPoint());
    result.apart.assign(known.size(), false);
    QHash<quint64, int> taken;
    // eastEdge below westEdge means nothing is placed yet; the first put then sets every edge to
    // its cell, so a map lying wholly west of column 0 keeps its true edges.
    int westEdge = 0, eastEdge = -1, southEdge = 0;
    const auto put = [&](size_t photo, QPoint cell) {
        result.cells[photo] = cell;
        taken.insert(cellKey(cell), int(photo));
        if (eastEdge < westEdge) {
            westEdge = eastEdge = cell.x();
            southEdge = cell.y();
        }
        westEdge = std::min(westEdge, cell.x());
        eastEdge = std::max(eastEdge, cell.x());
        southEdge = std::max(southEdge, cell.y());
    };
    // point is in cells, fractional; the free cell nearest to it, ties to the north, then
    // to the west.
    const auto placeNear = [&](size_t photo, QPointF point) {
        // Rings grow around the rounded cell, and the first ring with a free cell wins. In it the
        // cell nearest in pixels is taken, or the first scanned on a tie. For example, point (0.5,
        // 0) rounds to (1, 0); if that cell is taken, ring 1 gives (0, 0) at 52 pixels.
        const QPoint home(qRound(point.x()), qRound(point.y()));
        for (int ring = 0;; ++ring) {
            QPoint best;
            double bestDistance = std::numeric_limits<double>::infinity();
            for (int y = home.y() - ring; y <= home.y() + ring; ++y)
                for (int x = home.x() - ring; x <= home.x() + ring; ++x) {
                    if (std::max(std::abs(x - home.x()), std::abs(y - home.y())) != ring ||
                        taken.contains(cellKey(QPoint(x, y))))
                        continue;
                    const double d = std::hypot((x - point.x()) * WalkMapLayout::CellWidth,
                                                (y - point.y()) * WalkMapLayout::CellHeight);
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = QPoint(x, y);
                    }
                }
            if (std::isfinite(bestDistance)) {
                put(photo, best);
                return;
            }
        }
    };

    // Equal pixels east and south: a cell's height spans fewer metres than its width.
    const double cellMetresEast = usualSpacing(metres);
    // With 10 metres east per cell, a cell spans about 8.08 metres south, so a metre is 10.4
    // pixels either way.
    const double cellMetresSouth =
        cellMetresEast * WalkMapLayout::CellHeight / WalkMapLayout::CellWidth;
    // Photos with a position go first, in photo order; y is negated because map rows grow to the
    // south.
    for (size_t n = 0; n < known.size(); ++n)
        if (metres[n])
            placeNear(n,
                      QPointF(metres[n]->x() / cellMetresEast, -metres[n]->y() / cellMetresSouth));

    std::vector<size_t> apart;
    for (size_t n = 0; n < known.size(); ++n) {
        if (metres[n])
            continue;
        // Only photos with a position are candidates, and all of them are placed by now. The
        // strict less keeps the first in photo order on a tie, while a gap of exactly
        // TimeNeighbour still counts.
        int neighbour = -1;
        double gap = std::numeric_limits<double>::infinity();
        if (known[n].time)
            for (size_t m = 0; m < known.size(); ++m)
                if (metres[m] && known[m].time && std::abs(*known[m].time - *known[n].time) < gap) {
                    gap = std::abs(*known[m].time - *known[n].time);
                    neighbour = int(m);
                }
        if (neighbour >= 0 && gap <= TimeNeighbour)
            placeNear(n, QPointF(result.cells[size_t(neighbour)]));
        else
            apart.push_back(n);
    }
    // When no photo was placed above, the rows apart start at cell (0, 0).
    const bool empty = eastEdge < westEdge;
    const int first = empty ? 0 : westEdge;
    const int width = std::max(LeastApartRow, empty ? 0 : eastEdge - westEdge + 1);
    // One empty row is left between the map's southmost row and the first row apart.
    const int row = empty ? 0 : southEdge + 2;
    for (size_t k = 0; k < apart.size(); ++k) {
        result.apart[apart[k]] = true;
        // With width 8, photo k = 9 goes one column east of first and one row down.
        put(apart[k], QPoint(first + int(k) % width, row + int(k) / width));
    }
    return result;
}

} // namespace pelorin
