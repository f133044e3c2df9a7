// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderListing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace pelorin {

// Writes the pages of a whole folder anew from their data blocks, for when the program or
// the templates have changed. Only pages that carry a data block the program can read are
// rewritten; every other file of the folder is left as it is, and every paired page left
// so is reported.
class PageRegenerator {
public:
    struct Failure {
        QString fileName; // bare name of the photo or page concerned
        QString message;  // the error's text
    };

    struct Result {
        QStringList writtenPages; // bare page file names, in photo index order
        QList<Failure> failures;  // in the order they happened

        bool succeeded() const { return failures.isEmpty(); }
    };

    // Told of each written page and each failure the moment it happens, so that a run that
    // is stopped still shows what it did.
    struct Listener {
        std::function<void(const QString &page)> pageWritten;
        std::function<void(const Failure &failure)> failed;
    };

    static inline const QString DefaultPhotoMask = FolderListing::DefaultPhotoMask;
    static inline const QString DefaultPageMask = FolderListing::DefaultPageMask;

    // Reads folder's walk as the window's scan does (WalkFolderReader, listing by the masks)
    // and the photos' sizes from their headers, then writes, in photo order, the page of
    // every photo whose size was read and whose block was read whole, generated from
    // headTemplate and tailTemplate and the settings the reading leaves. A photo whose size
    // cannot be read is a failure and its page is left; a page that cannot be read, whose
    // block is missing or damaged (it stays as it is) or that cannot be written is a
    // failure, as is a page that is a link to another photo's page (PageLinkChecker), and a
    // page whose settings were refused (the pages are written with the settings kept); the
    // run goes on with the others. Throws FileError when folder cannot be read.
    static Result regenerate(const QString &folder, const QStringList &headTemplate,
                             const QStringList &tailTemplate,
                             const QString &photoMask = DefaultPhotoMask,
                             const QString &pageMask = DefaultPageMask,
                             const Listener &listener = {});
};

} // namespace pelorin
