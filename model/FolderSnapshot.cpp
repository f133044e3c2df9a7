// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderSnapshot.h"

#include "FolderListing.h"

#include <QDir>

namespace pelorin {

namespace {

QMap<QString, FileStamp> stamps(const QString &folder, const QString &mask) {
    QMap<QString, FileStamp> stamps;
    const QDir dir(folder);
    for (const QString &name : FolderListing::list(folder, mask)) {
        if (const std::optional<FileStamp> stamp = FileStamp::of(dir.filePath(name), false))
            stamps.insert(name, *stamp);
    }
    return stamps;
}

} // namespace

FolderSnapshot FolderSnapshot::take(const QString &folder, const QString &photoMask,
                                    const QString &pageMask) {
    FolderListing::checkReadable(folder);
    FolderSnapshot snapshot{stamps(folder, photoMask), stamps(folder, pageMask)};
    // Unreadable while it was listed, it may have listed short.
    FolderListing::checkReadable(folder);
    return snapshot;
}

void FolderSnapshot::retakePage(const QString &folder, const QString &name) {
    if (const std::optional<FileStamp> stamp = FileStamp::of(QDir(folder).filePath(name), false))
        pages.insert(name, *stamp);
    else
        pages.remove(name);
}

} // namespace pelorin
