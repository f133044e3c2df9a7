// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// The style sheet and the script every page of a published walk shares.
class SiteAssets {
public:
    static inline const QString StyleName = QStringLiteral("walk.css");
    static inline const QString ScriptName = QStringLiteral("walk.js");

    static QString styleSheet();
    // Keys, swipes and the prefetch of the way forward; the pages work without it.
    static QString script();
};

} // namespace pelorin
