// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTextFile.h"

#include "AtomicFileWriter.h"
#include "Cp1251Codec.h"
#include "FileError.h"
#include "PlainFileReader.h"

#include <QFile>

#include <limits>
#include <optional>

namespace pelorin {

namespace {

// Lines of text, a QStringView or a QByteArrayView: CR, LF and CR LF end a line, NUL ends
// the text; line makes each line's QString. Nothing when there are more than maxLines.
template <typename View, typename Line>
std::optional<QStringList> split(View text, Line line, qsizetype maxLines) {
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'\0')
        ++end;
    const View rest = text.first(end);
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const auto c = rest[i];
        if (c != u'\r' && c != u'\n')
            continue;
        if (lines.size() == maxLines)
            return std::nullopt;
        lines << line(rest.sliced(start, i - start));
        if (c == u'\r' && i + 1 < rest.size() && rest[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < rest.size()) {
        if (lines.size() == maxLines)
            return std::nullopt;
        lines << line(rest.sliced(start));
    }
    return lines;
}

} // namespace

QStringList PageTextFile::readLines(const QString &path) {
    const QByteArray bytes = PlainFileReader::read(
        path, MaxBytes,
        QStringLiteral("файл больше %1 МБ — это не страница прогулки").arg(MaxBytes >> 20));
    // CR, LF and NUL are the same bytes in windows-1251: the lines are found before decoding,
    // so that no decoded copy of the whole text is held.
    auto lines = split(
        QByteArrayView(bytes), [](QByteArrayView line) { return Cp1251Codec::decode(line); },
        MaxLines);
    if (!lines)
        throw FileError(
            QStringLiteral("Не удалось прочитать файл %1: в нём больше %2 строк — это не страница "
                           "прогулки")
                .arg(path)
                .arg(MaxLines));
    return *lines;
}

QStringList PageTextFile::splitLines(const QString &text) {
    return *split(
        QStringView(text), [](QStringView line) { return line.toString(); },
        std::numeric_limits<qsizetype>::max());
}

void PageTextFile::writeLines(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251Codec::encode(line) + "\r\n";
    // A page that is a link to a file elsewhere stays a link: the file it names is written.
    AtomicFileWriter::write(path, bytes, AtomicFileWriter::Link::Followed);
}

} // namespace pelorin
