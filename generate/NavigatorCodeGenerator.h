// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WindowSettings.h"

#include <QSize>
#include <QStringList>

namespace pelorin {

// The HTML table with the inline frame that the user pastes into a host page.
class NavigatorCodeGenerator {
public:
    // What the frame shows before any photo page: an absolute address that sends the
    // visitor nowhere.
    static inline const QString FrameStartPage = QStringLiteral("about:blank");

    // The 43 lines for a preview of previewSize (the frame is 2 pixels larger each way).
    static QStringList GenerateNavigatorCode(const WindowSettings &settings, QSize previewSize);
};

} // namespace pelorin
