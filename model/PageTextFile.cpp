// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTextFile.h"

#include "AtomicFileWriter.h"
#include "Cp1251Codec.h"
#include "FileError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

[[noreturn]] void failRead(const QString &path, int errorNumber) {
    throw FileError(QStringLiteral("Не удалось прочитать файл %1: %2")
                        .arg(path, FileError::systemReason(errorNumber)));
}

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
    const QByteArray name = QFile::encodeName(path);
    // Not blocking, so that a named pipe in a page's place is refused rather than waited on.
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        failRead(path, errno);
    const auto refuse = [&](const QString &reason) {
        ::close(fd);
        throw FileError(QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, reason));
    };
    struct stat file {};
    if (::fstat(fd, &file) != 0) {
        const int reason = errno;
        ::close(fd);
        failRead(path, reason);
    }
    if (!S_ISREG(file.st_mode))
        refuse(FileError::kindReason(file.st_mode));
    const QString tooLarge =
        QStringLiteral("файл больше %1 МБ — это не страница прогулки").arg(MaxBytes >> 20);
    if (file.st_size > MaxBytes)
        refuse(tooLarge);
    QByteArray bytes;
    bytes.reserve(qsizetype(file.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int reason = errno;
            ::close(fd);
            failRead(path, reason);
        }
        // The file may grow while it is read.
        if (bytes.size() + got > MaxBytes)
            refuse(tooLarge);
        bytes.append(buffer, got);
    }
    ::close(fd);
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
