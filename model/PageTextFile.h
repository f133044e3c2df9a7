// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace pelorin {

// Page files: lines of windows-1251 text, each line followed by CR LF.
class PageTextFile {
public:
    // Splits a text into lines: CR, LF and CR LF each end a line; a final line break
    // adds no empty line; a NUL character ends the text.
    static QStringList splitLines(const QString &text);

    // Real pages take a few kilobytes; a larger file is no page of a walk.
    static constexpr qint64 MaxBytes = 4 * 1024 * 1024;
    // Real pages have a few hundred lines; the page pane is never handed more than this.
    static constexpr qsizetype MaxLines = 65536;

    // Reads and decodes a page file. Throws FileError naming the file, also for a file
    // larger than MaxBytes or of more than MaxLines lines, or one that is not a plain file
    // (a pipe is never waited on).
    static QStringList readLines(const QString &path);

    // Writes every line followed by CR LF, in windows-1251. Every step is checked: a failed
    // write leaves the old file byte for byte and no temporary file behind. A page that is
    // a symbolic link stays one: the file it leads to is replaced. A pipe, device or folder
    // of the page's name is refused. Throws FileError naming the file and the reason.
    static void writeLines(const QString &path, const QStringList &lines);
};

} // namespace pelorin
