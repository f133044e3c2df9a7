// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

class PhotoTable;

// Return links: when photo A links to B in direction d, B can lead back to A in the
// opposite direction.
class ReturnLinkBuilder {
public:
    enum class Refusal {
        None,      // the return link can be added
        NoTarget,  // the link is off or leads to no photo of the folder
        SelfLink,  // the link leads to the photo itself
        CellTaken, // the target's opposite direction leads elsewhere
        LinksBack, // the target already leads back in some direction
    };
    struct Verdict {
        Refusal refusal = Refusal::None;
        // Why not, in the user's words, naming the photos; empty for None.
        QString reason;
    };

    // Whether the link of photo in direction leads to another photo that has no link back
    // to photo in any direction and whose opposite direction is free.
    static bool canAdd(const PhotoTable &table, int photo, int direction);
    // canAdd, and why not. direction must be one of the grid's.
    static Verdict check(const PhotoTable &table, int photo, int direction);
};

} // namespace pelorin
