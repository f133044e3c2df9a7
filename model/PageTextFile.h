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

    // Reads and decodes a page file. Throws FileError naming the file.
    static QStringList readLines(const QString &path);

    // Writes every line followed by CR LF, in windows-1251. Every step is checked: a failed
    // write leaves the old file byte for byte and no temporary file behind. Throws
    // FileError naming the file and the system's reason.
    static void writeLines(const QString &path, const QStringList &lines);
};

} // namespace pelorin
