// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// Every per-photo flag is a text; only the exact text "1" is on.
inline bool isOn(const QString &flag) {
    return flag == QLatin1String("1");
}
inline QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace pelorin
