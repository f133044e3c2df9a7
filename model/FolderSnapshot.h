// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileStamp.h"

#include <QMap>
#include <QString>

namespace pelorin {

// The photos and pages of a folder as they are at one moment, by bare name, with their
// size and time: what tells that another program added, removed or changed one.
class FolderSnapshot {
public:
    QMap<QString, FileStamp> photos;
    QMap<QString, FileStamp> pages;

    // The files of folder listed by the masks (FolderListing::list). Throws FileError naming
    // folder when it cannot be listed, before or after: a listing that failed is not a
    // folder whose files are gone.
    static FolderSnapshot take(const QString &folder, const QString &photoMask,
                               const QString &pageMask);
    // Takes page name of folder as it is now (or its absence): a page the program wrote.
    void retakePage(const QString &folder, const QString &name);
};

} // namespace pelorin
