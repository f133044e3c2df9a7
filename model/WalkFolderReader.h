// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderListing.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace pelorin {

class PhotoTable;

// Reads the walk of a folder into a photo table: the one set of rules for the window's
// scan, the walk check, proposals, publishing and rewriting the pages. Each photo gets a
// record with its PhotoFile; HasPage is on when a page of the same page base name is listed
// (letter case kept; every entry counts, not only the first), and the page's data block is
// read once per such entry (a page whose block cannot be read whole keeps what was read
// before the fault, which is noted as the photo's page fault). Once the records are in, the
// links' photo indices are found again from their page names (LinkIndexResolver) and the
// pages whose photo is gone are noted. No photo is decoded here.
class WalkFolderReader {
public:
    static inline const QString DefaultPhotoMask = FolderListing::DefaultPhotoMask;
    static inline const QString DefaultPageMask = FolderListing::DefaultPageMask;

    // Starts reading photoFiles and pageFiles (bare names in folder, as listed) into table,
    // which is emptied. Throws FileError when folder is not a folder that can be read: it
    // would list as empty, a walk without photos.
    WalkFolderReader(const QString &folder, const QStringList &photoFiles,
                     const QStringList &pageFiles, PhotoTable &table);

    // Appends the record of the next photo of photoFiles, with its page data.
    void addRecord();
    // Finds the links' photo indices and the orphan pages, for the records added so far.
    void finish();
    // Reads into record index of table, whose PhotoFile is set, the data of its page once
    // for each of the pages entries listed under its page base name; with any, HasPage is on.
    static void readPages(const QString &folder, int index, int pages, PhotoTable &table);

    // Reads the whole walk of folder, listed by photoMask and pageMask.
    static void read(const QString &folder, PhotoTable &table,
                     const QString &photoMask = DefaultPhotoMask,
                     const QString &pageMask = DefaultPageMask);

private:
    QString m_folder;
    QStringList m_photoFiles;
    QStringList m_pageFiles;
    QHash<QString, int> m_pagesByBaseName;
    PhotoTable &m_table;
};

} // namespace pelorin
