// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace pelorin {

// A file name up to, not including, its last "."; the empty text when it has no ".".
QString pageBaseName(const QString &fileName);
// The page file of a photo: its page base name followed by ".htm".
QString pageFileName(const QString &photoFileName);
// How many entries of a page list each page base name has: a photo pairs with every entry
// whose base name equals its own, letter case kept.
QHash<QString, int> pageCountsByBaseName(const QStringList &pageFiles);

} // namespace pelorin
