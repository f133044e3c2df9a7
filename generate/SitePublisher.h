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
// or source changed and removes the files of photos gone from the walk (PublishManifest).
// A link in the place of a file of the site is replaced, never written through, so that
// nothing outside the site changes; temporary files a stopped run left behind are removed.
class SitePublisher {
public:
    struct Options {
        bool keepCaptureDate = false;
        bool keepPosition = false;
        QString startFile; // the photo the walk starts with; empty for the first one
        QString title;     // the walk's name in its pages; empty for the folder's name
    };
    struct Summary {
        int photos = 0;         // in the walk
        int picturesMade = 0;   // photos whose pictures were made anew
        QStringList written;    // relative paths, in the order written
        QStringList removed;    // relative paths
        QStringList failures;   // one message per photo left out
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
    // photo that cannot be decoded is left out with its links and named in failures.
    // cancel, when set during the run, stops it after the photos under way.
    static Summary publish(const QString &folder, const QString &outDir, const Options &options,
                           const Progress &progress = {}, const std::atomic_bool *cancel = nullptr);
};

} // namespace pelorin
