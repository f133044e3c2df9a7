// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --publish FOLDER OUTDIR [--start FILE] [--keep-date] [--keep-position] [--force]`:
// the walk of FOLDER as a web site in OUTDIR. Progress, pages not read whole, photos left
// out, files not written and what was written go to `err`; `out` stays free for scripts.
class PublishCommand {
public:
    struct Options {
        QString startFile;
        bool keepCaptureDate = false;
        bool keepPosition = false;
        bool replaceOthers = false; // --force: files of the site's names no run wrote
    };

    // 0 when every photo of the walk is published; 1 when some photos could not be read and
    // were left out, pages of the walk could not be read whole or files of the site could
    // not be written (they keep their last version); 2 when nothing could be published (the
    // folder cannot be read, has no photo with a page, the start photo is not among them,
    // OUTDIR holds files of the site's names that no run wrote, or nothing could be
    // written there).
    static int run(const QString &folder, const QString &outDir, const Options &options,
                   QTextStream &out, QTextStream &err);
};

} // namespace pelorin
