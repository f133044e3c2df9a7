// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace pelorin {

// The style sheet and the script every page of a published walk shares.
class SiteAssets {
public:
    static inline const QString StyleName = QStringLiteral("walk.css");
    static inline const QString ScriptName = QStringLiteral("walk.js");

    static QString styleSheet();
    // Keys, swipes, the way back, full screen, sharing, the step's transition and the
    // prefetch of the way forward; the pages work without it.
    static QString script();
    // The head's lines every page of the site starts with: the character set, the viewport,
    // the title, the description, also for a link pasted in a messenger (with the picture at
    // image, a relative address, when not empty), the icon and the style sheet.
    static QStringList headLines(const QString &title, const QString &description,
                                 const QString &image);
};

} // namespace pelorin
