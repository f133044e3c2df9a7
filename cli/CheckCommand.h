// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --check FOLDER [--start FILE]`: the findings on `out` for scripts to filter, the
// walk starting at FILE or, without one, at the start the window remembered in FOLDER; on
// `err` a folder that cannot be checked, each file skipped because its name is not UTF-8 and
// each page that cannot be read.
class CheckCommand {
public:
    // 0 when the walk has no findings, 1 when it has some or a file was skipped, 2 when the
    // folder or one of its pages cannot be read, or the start photo is not in it.
    static int run(const QString &folder, const QString &startFile, QTextStream &out,
                   QTextStream &err);
};

} // namespace pelorin
