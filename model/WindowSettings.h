// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// Settings shared by every photo of the folder. Three of them travel in each page's
// data block; the others start from these values at every start of the program.
struct WindowSettings {
    QString FrameName = QStringLiteral("I1");
    QString NavLayerId = QStringLiteral("id_Navigator");
    QString CommentLayerId = QStringLiteral("id_Text_comment");
    QString LinkPathPrefix;
    int BorderColorIndex = 0;
    // Every drop also links the target back in the opposite direction.
    bool AlwaysAddReturnLinks = false;

    bool operator==(const WindowSettings &) const = default;
};

} // namespace pelorin
