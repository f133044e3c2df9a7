// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --publish FOLDER OUTDIR [--start FILE] [--title NAME] [--keep-date]
// [--keep-position]`: the walk of FOLDER as a web site in OUTDIR, named NAME (by default the
// folder's name). Progress, photos left out and what was written go to `err`; `out` stays
// free for scripts.
class PublishCommand {
public:
    struct Options {
        QString startFile;
        bool keepCaptureDate = false;
        bool keepPosition = false;
        QString title; // empty for the folder's name
    };

    // 0 when every photo of the walk is published, 1 when some could not be read and were
    // left out, 2 when nothing could be published (the folder cannot be read, has no photo
    // with a page, the start photo is not among them, or OUTDIR cannot be written).
    static int run(const QString &folder, const QString &outDir, const Options &options,
                   QTextStream &out, QTextStream &err);
};

} // namespace pelorin
