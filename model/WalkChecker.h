#pragma once

#include "WalkFinding.h"

#include "Direction.h"

#include <QString>
#include <array>
#include <vector>

namespace pelorin {

class PhotoTable;

// Checks a walk as the photo table holds it. A link is a direction whose LinkOn is on; it
// leads to the photo whose page base name is that of its LinkPage, as the page's link does
// (LinkPhoto serves only to tell a stale link), and it is broken when that photo has no
// page. A photo has a page when its HasPage flag is on, which the scan sets from the
// folder's page list and saving sets when it writes one. The pages the table's reader could
// not read whole, and those whose photo is gone, are findings of their own.
class WalkChecker {
public:
    // Every finding of table, ordered by kind, then photo, then direction. start is the
    // photo the walk begins with (-1 for none), which is never reported unreachable.
    static std::vector<WalkFinding> check(const PhotoTable &table, int start = -1);

    // The photo that direction of photo leads to (whether it has a page or not), or -1 when
    // the link is off or its page names no photo of the folder.
    static int linkTarget(const PhotoTable &table, int photo, int direction);
    // linkTarget of every photo and direction at once, by photo index.
    static std::vector<std::array<int, DirectionCount>> linkTargets(const PhotoTable &table);
};

} // namespace pelorin
