// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --regenerate FOLDER`: one line per page on `out` as soon as it is written, every
// failure on `err` with the file it concerns as soon as it happens.
class RegenerateCommand {
public:
    // 0 only when nothing failed.
    static int run(const QString &folder, QTextStream &out, QTextStream &err);
};

} // namespace pelorin
