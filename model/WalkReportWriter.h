// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace pelorin {

class PhotoTable;

// The findings of a walk as lines for scripts:
// photo-file<TAB>kind<TAB>direction<TAB>other-file, with the kind and the direction as
// English words and "-" for a field that does not apply. A broken link's other file is the
// page it leads to, a page finding's the page; a page whose photo is gone has "-" as photo.
// Every name is escaped, so that each line keeps its four fields.
class WalkReportWriter {
public:
    static QStringList lines(const PhotoTable &table, const std::vector<WalkFinding> &findings);

    // A file name as one field of a line: backslash, TAB, CR and LF as \\, \t, \r and \n,
    // each byte that is not part of valid UTF-8 as \xNN (two upper-case hex digits).
    static QString escape(const QByteArray &name);
    static QString escape(const QString &name) { return escape(name.toUtf8()); }
};

} // namespace pelorin
