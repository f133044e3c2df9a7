// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --suggest FOLDER`: the links the photos' capture time, GPS position and compass
// suggest, one a line on `out`, photo-file<TAB>direction<TAB>other-file<TAB>confidence,
// the photos in capture order; a folder that cannot be read on `err`.
class SuggestCommand {
public:
    // 0, or 2 when the folder cannot be read.
    static int run(const QString &folder, QTextStream &out, QTextStream &err);
};

} // namespace pelorin
