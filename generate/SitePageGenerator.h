// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PublishedPhoto.h"

#include <QString>

namespace pelorin {

// The web page of one published photo: the photo scaled to the window, each linked
// direction a link laid over it as a share of the picture, so that it scales with the
// picture without a script; the comment under it.
class SitePageGenerator {
public:
    // The narrowest window the pages are made for, in CSS pixels, and the smallest link
    // a finger hits there. A photo whose link areas come out smaller in such a window
    // also gets its links as buttons under it.
    static constexpr int PhoneWidth = 320;
    static constexpr int MinimumTarget = 44;
    // Room above and below the photo for the bar and the comment, in CSS pixels.
    static constexpr int ChromeHeight = 96;

    static QString generate(const PublishedWalk &walk, int photo);

    // The srcset attribute's value for a photo's pictures.
    static QString sourceSet(const PublishedPhoto &photo);
    // The accessible name of a link: its title and that of the photo it leads to.
    static QString linkName(const PublishedWalk &walk, int photo, int direction);
};

} // namespace pelorin
