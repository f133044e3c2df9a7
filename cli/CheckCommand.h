#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

// `pelorin --check FOLDER [--start FILE]`: the findings on `out` for scripts to filter, a
// folder that cannot be checked on `err`.
class CheckCommand {
public:
    // 0 when the walk has no findings, 1 when it has some, 2 when the folder cannot be read
    // or the start photo is not in it.
    static int run(const QString &folder, const QString &startFile, QTextStream &out,
                   QTextStream &err);
};

} // namespace pelorin
