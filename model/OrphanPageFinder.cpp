// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrphanPageFinder.h"

#include "Error.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PageTextFile.h"

#include <QDir>
#include <QSet>

namespace pelorin {

QStringList OrphanPageFinder::find(const QString &folder, const QStringList &photoFiles,
                                   const QStringList &pageFiles) {
    QSet<QString> photoBaseNames;
    for (const QString &photo : photoFiles)
        photoBaseNames.insert(pageBaseName(photo));
    const QDir dir(folder);
    QStringList orphans;
    for (const QString &page : pageFiles) {
        if (photoBaseNames.contains(pageBaseName(page)))
            continue;
        try {
            if (PageTextFile::readLines(dir.filePath(page)).contains(PageDataBlock::Marker))
                orphans << page;
        } catch (const Error &) {
            // Not known to be a page of the walk.
        }
    }
    return orphans;
}

} // namespace pelorin
