// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// The walk's start photo, kept in a small file of the program in the walk's folder, so that
// it travels with the folder and the pages keep their format. The file holds lines
// "key=value" in UTF-8; the start is "start=<photo file name>"; other lines are skipped.
class WalkStartFile {
public:
    static inline const QString FileName = QStringLiteral(".pelorin");
    // A longer file is none of the program's.
    static constexpr qint64 MaxSize = 64 * 1024;

    // The file name of the start photo remembered in folder; empty when none is, or when the
    // file cannot be read: the walk then simply has no start.
    static QString read(const QString &folder);
    // Remembers photoFile as the start of the walk in folder; an empty name forgets it.
    // Throws FileError naming the file when it cannot be written or the name holds a line
    // break.
    static void write(const QString &folder, const QString &photoFile);
};

} // namespace pelorin
