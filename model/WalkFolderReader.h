// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderListing.h"

#include <QString>

namespace pelorin {

class PhotoTable;

// Reads the walk of a folder into a photo table without decoding any photo: what checking
// a walk from the command line needs.
class WalkFolderReader {
public:
    static inline const QString DefaultPhotoMask = FolderListing::DefaultPhotoMask;
    static inline const QString DefaultPageMask = FolderListing::DefaultPageMask;

    // Empties table, then appends a record per photo of folder (listed by photoMask, in the
    // photo block's order) with its PhotoFile, HasPage on when a page of the same page base
    // name is listed by pageMask, and the page's data block read as the scan reads it (a
    // page whose block cannot be read keeps what was read before the fault, which is noted);
    // then finds the links' photo indices again from their page names and notes the pages
    // whose photo is gone, as the scan does. Throws FileError when folder is not a folder
    // that can be read.
    static void read(const QString &folder, PhotoTable &table,
                     const QString &photoMask = DefaultPhotoMask,
                     const QString &pageMask = DefaultPageMask);
};

} // namespace pelorin
