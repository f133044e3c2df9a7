// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoTable.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

namespace pelorin {

// Makes a web site of the walk of a folder: for every photo that has a page, pictures at
// the widths of WebImageEncoder and a page (SitePageGenerator); the start page
// (SiteIndexGenerator), the shared style sheet and script. Every address in the site is
// relative, so it opens from the disk as from any web server, and it asks for nothing
// outside itself. A second run into the same folder rewrites only the files whose content
// or source changed and removes the files of photos gone from the walk (PublishManifest);
// a photo whose size, times and identity are as the last run found them is not read again.
// Nothing the run did not write is replaced or removed: the site's folder is opened once
// and never left through a link (SiteFolder), a first run into a folder that holds files of
// the site's names stops before writing unless told to replace them, and a file that
// cannot be written keeps its last version, the files of photos gone from the walk then
// staying until a run writes everything.
class SitePublisher {
public:
    struct Options {
        bool keepCaptureDate = false;
        bool keepPosition = false;
        QString startFile; // the photo the walk starts with; empty for the first one
        QString title;     // the walk's name in its pages; empty for the folder's name
        // A first run replaces files of the site's names that no earlier run wrote.
        bool replaceOthers = false;
    };
    struct Summary {
        int photos = 0;       // in the walk
        int published = 0;    // of them in the site
        int picturesMade = 0; // photos whose pictures were made anew
        QStringList written;  // relative paths, in the order written
        QStringList removed;  // relative paths
        QStringList failures; // one message per photo left out, as it could not be read
        // One message per file of the site that could not be written or removed; it stays
        // as it was (a photo without earlier pictures is left out).
        QStringList unwritten;
        QStringList damagedPages; // one message per page of the walk not read whole
        QStringList notes;        // what of the last run's manifest was not used, and why
        // Files the site would replace that no earlier run wrote: nothing was written.
        QStringList clashes;
        bool cancelled = false; // stopped before the pages were written
        // The walk as published, to be checked as a visitor walks it: the folder's photos,
        // HasPage on only for those whose page was written; and its start photo (-1: the
        // first of them). Empty when cancelled.
        PhotoTable walk;
        int start = -1;
    };
    // Called from the threads that make the pictures, one call at a time.
    using Progress = std::function<void(int done, int total)>;

    // Throws FileError when folder cannot be read or outDir cannot be made or written, and
    // FormatError when the start photo is not one of the walk or the walk has no photo. A
    // photo that cannot be decoded is left out with its links and named in failures. A
    // first run into a folder that holds files of the site's names, unless told to replace
    // them, writes nothing and names them in clashes. cancel, when set during the run,
    // stops it after the photos under way.
    static Summary publish(const QString &folder, const QString &outDir, const Options &options,
                           const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);

    // What a first run into outDir found there under the site's names, for the user.
    static QString clashMessage(const QString &outDir, const QStringList &clashes);
    // What a run that published into outDir did, for the user: "прогулка опубликована в …",
    // the counts in their Russian forms.
    static QString doneMessage(const QString &outDir, const Summary &summary);
};

} // namespace pelorin
