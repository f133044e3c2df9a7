#include "PageTextFile.h"

#include "CheckedFileWriter.h"
#include "Cp1251Codec.h"
#include "FileError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pelorin {

QStringList PageTextFile::splitLines(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView rest = nul < 0 ? QStringView(text) : QStringView(text).left(nul);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << rest.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < rest.size() && rest[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < rest.size())
        lines << rest.mid(start).toString();
    return lines;
}

namespace {

[[noreturn]] void fail(const QString &what, const QString &path, int errorNumber) {
    throw FileError(what.arg(path, FileError::systemReason(errorNumber)));
}

const QString CannotRead = QStringLiteral("Не удалось прочитать файл %1: %2");

} // namespace

QStringList PageTextFile::readLines(const QString &path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail(CannotRead, path, errno);
    QByteArray bytes;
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
            fail(CannotRead, path, reason);
        }
        bytes.append(buffer, got);
    }
    ::close(fd);
    return splitLines(Cp1251Codec::decode(bytes));
}

void PageTextFile::writeLines(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251Codec::encode(line) + "\r\n";
    CheckedFileWriter::write(path, bytes);
}

} // namespace pelorin
