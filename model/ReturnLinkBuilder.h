// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelorin {

class PhotoTable;

// Return links: when photo A links to B in direction d, B can lead back to A in the
// opposite direction.
class ReturnLinkBuilder {
public:
    // Whether the link of photo in direction leads to another photo that has no link back
    // to photo in any direction and whose opposite direction is free.
    static bool canAdd(const PhotoTable &table, int photo, int direction);
};

} // namespace pelorin
