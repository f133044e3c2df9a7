// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --publish FOLDER OUTDIR [--start FILE] [--title NAME] [--keep-date]
// [--keep-position] [--strict] [--force]`: the walk of FOLDER as a web site in OUTDIR, named
// NAME (by default the folder's name). Progress, pages not read whole, photos left out, files
// not written, what was written and the site as a visitor walks it from its start page (each
// link dropped, each page a visitor cannot reach, each dead end, and how many pages the start
// reaches) go to `err`; `out` stays free for scripts.
class PublishCommand {
public:
    struct Options {
        QString startFile;
        bool keepCaptureDate = false;
        bool keepPosition = false;
        QString title; // empty for the folder's name
        // Publishes only a walk without findings, writing nothing otherwise.
        bool strict = false;
        bool replaceOthers = false; // --force: files of the site's names no run wrote
    };

    // 0 when every photo of the walk is published and the start reaches every page over
    // links that all lead somewhere (dead ends are told, but allowed); 1 when some photos could
    // not be read and were left out, pages of the walk could not be read whole, files of the
    // site could not be written (they keep their last version), a link was dropped, a page
    // lost its links or a page cannot be reached; 2 when nothing could be published (the
    // folder cannot be read, has no photo with a page, the start photo is not among them,
    // OUTDIR holds files of the site's names that no run wrote, nothing could be written
    // there, or the walk has findings and strict is set).
    static int run(const QString &folder, const QString &outDir, const Options &options,
                   QTextStream &out, QTextStream &err);
};

} // namespace pelorin
