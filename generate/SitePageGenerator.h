// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PublishedPhoto.h"

#include <QString>

namespace pelorin {

// The web page of one published photo: the photo as large as the window holds it whole, each
// linked direction a link laid over it as a share of the picture, so that it scales with the
// picture without a script; over it a bar with the way to the start page, where the photo
// stands in the walk and the controls the script shows; under it the title and the comment.
class SitePageGenerator {
public:
    // The narrowest window the pages are made for, in CSS pixels, and the smallest link
    // a finger hits there. A photo whose link areas come out smaller in such a window
    // also gets its links as buttons under it.
    static constexpr int PhoneWidth = 320;
    static constexpr int MinimumTarget = 44;
    // The longest title a link's name, the page's title and its heading carry.
    static constexpr int TitleLength = 80;
    // The longest description a link shown in a messenger carries.
    static constexpr int DescriptionLength = 160;

    static QString generate(const PublishedWalk &walk, int photo);

    // The srcset attribute's value for a photo's pictures.
    static QString sourceSet(const PublishedPhoto &photo);
    // The photo's title, short, or where it stands in the walk when it has none
    // ("Фото 13 из 40").
    static QString shownTitle(const PublishedWalk &walk, int photo);
    // The accessible name of a link: its title and the short title of the photo it leads to.
    static QString linkName(const PublishedWalk &walk, int photo, int direction);
};

} // namespace pelorin
