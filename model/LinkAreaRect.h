// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <array>

namespace pelorin {

// Where one direction's link area lies over the photo, in the photo's pixel coordinates.
struct LinkAreaRect {
    bool Visible = false;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    bool operator==(const LinkAreaRect &) const = default;
};

using LinkAreas = std::array<LinkAreaRect, DirectionCount>;
using LinkFlags = std::array<bool, DirectionCount>;

} // namespace pelorin
