// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkFolderReader.h"

#include "FileError.h"
#include "FolderListing.h"
#include "LinkIndexResolver.h"
#include "OrphanPageFinder.h"
#include "PageNames.h"
#include "PhotoScanner.h"
#include "PhotoTable.h"

#include <QDir>
#include <QFileInfo>

namespace pelorin {

void WalkFolderReader::read(const QString &folder, PhotoTable &table, const QString &photoMask,
                            const QString &pageMask) {
    const QFileInfo info(folder);
    // An unreadable folder would list as empty: a walk without faults.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable() || !QDir(folder).isReadable())
        throw FileError(QStringLiteral("Папку %1 не удаётся прочитать").arg(folder));
    const QStringList photos = FolderListing::list(folder, photoMask);
    const QStringList pages = FolderListing::list(folder, pageMask);
    const QHash<QString, int> pagesByBaseName = pageCountsByBaseName(pages);
    table.ClearWorkspace();
    for (int n = 0; n < photos.size(); ++n) {
        const QString &photo = photos.at(n);
        table.AddBlankRecord();
        table.at(n).PhotoFile = photo;
        PhotoScanner::pairWithPages(folder, n, pagesByBaseName.value(pageBaseName(photo)), table);
    }
    LinkIndexResolver::repair(table);
    table.setOrphanPages(OrphanPageFinder::find(folder, photos, pages));
}

} // namespace pelorin
