// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PublishedPhoto.h"

#include <QString>

namespace pelorin {

// The start page of a published walk: its title, a button to its first photo, the map of
// the walk and a thumbnail of every photo, each leading to the photo's page.
class SiteIndexGenerator {
public:
    static inline const QString PageName = QStringLiteral("index.html");
    // Map units between two neighbouring photos.
    static constexpr int CellSize = 60;

    static QString generate(const PublishedWalk &walk);
};

} // namespace pelorin
