// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowSettings.h"

#include <QString>

namespace pelorin {

// Whether the window-wide texts can go into a page: each page puts the frame name into its
// links' target, the layer ids into its script and the link prefix before every address, so
// a text taken from a page someone else dropped into the folder could carry script into
// every page written after it. The layer ids must be names (letters, digits and "_", not
// starting with a digit), the frame name one as well, with "-", or none; the prefix a
// relative path of letters, digits, spaces and "_", ".", "-", "~", "/", not starting with
// "/" (no scheme, quote, markup or character reference can be spelt that way).
class PageSettingsChecker {
public:
    // Why settings cannot go into a page, in Russian, naming the value; empty when they can.
    static QString problem(const WindowSettings &settings);
};

} // namespace pelorin
