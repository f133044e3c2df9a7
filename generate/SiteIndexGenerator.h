// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PublishedPhoto.h"

#include <QString>

namespace pelorin {

// The start page of a published walk: its title, a button to its first photo, a thumbnail of
// every photo and the map of the walk, each leading to the photo's page.
class SiteIndexGenerator {
public:
    static inline const QString PageName = QStringLiteral("index.html");
    // Map units between two neighbouring photos.
    static constexpr int CellSize = 60;
    // A photo's mark on the map, in map units (CSS pixels): a target of 28 pixels.
    static constexpr int MarkRadius = 14;
    // The longest word of a thumbnail's name its column of 150 CSS pixels holds.
    static constexpr int NameWordLength = 18;

    static QString generate(const PublishedWalk &walk);
};

} // namespace pelorin
