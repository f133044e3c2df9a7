// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <QPoint>
#include <QRectF>
#include <array>
#include <vector>

namespace pelorin {

class PhotoTable;

// Where each photo stands on the map of a walk, in whole grid cells (x to the east, y to
// the south). Photos are placed by their links' directions: Right to the east, Left to the
// west, Up and Forward to the north, Down to the south, the diagonals between; a photo whose
// cell is taken, or from whose cell a link of it would be drawn through another photo, goes
// to the nearest cell where neither happens. Placing starts from the start photo (or the
// first linked photo), each further group of linked photos to the east of the ones before;
// photos that no link leads to or from stand apart in a row below.
class WalkMapLayout {
public:
    // The drawing the layout keeps links clear of, in map pixels: a cell of the grid, and
    // in it a thumbnail centred on the cell's point with the photo's name below.
    static constexpr int CellWidth = 104;
    static constexpr int CellHeight = 84;
    static constexpr int ThumbnailWidth = 64;
    static constexpr int ThumbnailHeight = 48;
    static constexpr int LabelHeight = 16;
    static constexpr int FrameMargin = 3;

    struct Result {
        std::vector<QPoint> cells; // by photo index; no two photos share a cell
        std::vector<bool> apart;   // by photo index: the photo has no link to or from it
        // How the placing went, by photo index, for keepsPlaces: the steps at which each
        // photo was placed and its links followed; the link (photo * DirectionCount +
        // direction) that led to it, -1 for the first photo of a group and the photos apart;
        // whether it took the first free cell it looked at, clear of every line.
        std::vector<int> placedAt;
        std::vector<int> followedAt;
        std::vector<int> placedBy;
        std::vector<bool> straight;
    };
    // Where each link of each photo leads, by photo index (WalkChecker::linkTargets).
    using Targets = std::vector<std::array<int, DirectionCount>>;

    static Result place(const PhotoTable &table, int start = -1);
    static Result place(const Targets &targets, int start = -1);
    // Whether placing with the links after, from the same start, is sure to put every photo
    // where layout, placed with the links before, has it. It is when each link made or
    // taken away joins neighbouring photos, already placed from elsewhere, so that its line
    // runs through no other photo's cell; a false answer only means placing again.
    static bool keepsPlaces(const Result &layout, const Targets &before, const Targets &after);
    // The step of a direction on the grid.
    static QPoint step(int direction);
    // The point of a cell on the map, in map pixels.
    static QPointF centre(QPoint cell);
    // What a photo at cell covers on the map: its thumbnail with the frame and its name.
    static QRectF photoBox(QPoint cell);
    // Whether the straight line from a to b, in map pixels, passes through box.
    static bool crosses(QPointF a, QPointF b, const QRectF &box);
};

} // namespace pelorin
