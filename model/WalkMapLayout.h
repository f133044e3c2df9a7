#pragma once

#include <QPoint>
#include <vector>

namespace pelorin {

class PhotoTable;

// Where each photo stands on the map of a walk, in whole grid cells (x to the east, y to
// the south). Photos are placed by their links' directions: Right to the east, Left to the
// west, Up and Forward to the north, Down to the south, the diagonals between; a photo whose
// cell is taken goes to the nearest free one. Placing starts from the start photo (or the
// first linked photo), each further group of linked photos to the east of the ones before;
// photos that no link leads to or from stand apart in a row below.
class WalkMapLayout {
public:
    struct Result {
        std::vector<QPoint> cells; // by photo index; no two photos share a cell
        std::vector<bool> apart;   // by photo index: the photo has no link to or from it
    };

    static Result place(const PhotoTable &table, int start = -1);
    // The step of a direction on the grid.
    static QPoint step(int direction);
};

} // namespace pelorin
