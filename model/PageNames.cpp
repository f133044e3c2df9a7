// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageNames.h"

namespace pelorin {

QString pageBaseName(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : fileName.left(dot);
}

QString pageFileName(const QString &photoFileName) {
    return pageBaseName(photoFileName) + QStringLiteral(".htm");
}

QHash<QString, int> pageCountsByBaseName(const QStringList &pageFiles) {
    QHash<QString, int> counts;
    for (const QString &page : pageFiles)
        ++counts[pageBaseName(page)];
    return counts;
}

} // namespace pelorin
