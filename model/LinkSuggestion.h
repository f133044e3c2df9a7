// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelorin {

// A link the photos' capture data suggest: direction of photo leads to target, with a
// confidence from 0 (a guess) to 1 (sure).
struct LinkSuggestion {
    int photo = -1;
    int direction = -1;
    int target = -1;
    double confidence = 0;

    bool operator==(const LinkSuggestion &) const = default;
};

} // namespace pelorin
