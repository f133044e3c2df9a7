#include "PageTextFile.h"

#include "AtomicFileWriter.h"
#include "Cp1251Codec.h"
#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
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

// What a file that is not a plain file is, in the user's words.
QString fileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return FileError::systemReason(EISDIR);
    if (S_ISFIFO(mode))
        return QStringLiteral("это канал (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("это устройство");
    if (S_ISSOCK(mode))
        return QStringLiteral("это сокет");
    return QStringLiteral("это не обычный файл");
}

// Mode of a new file: what the user's umask leaves of rw-rw-rw-. The umask is read from
// the process status, as setting it to read it back would race with the threads that write
// thumbnails.
mode_t newFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return 0666 & ~mode_t(mask);
        }
    }
    return 0644; // the usual umask 022
}

// The file a page name leads to: symbolic links followed to the file they name, which may
// not exist yet. Throws when the links go round in circles.
QString followLinks(const QString &path) {
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo file(current);
        if (!file.isSymLink())
            return current;
        const QString target = QFile::symLinkTarget(current);
        if (target.isEmpty())
            return current;
        current = target;
    }
    throw AtomicFileWriter::writeError(path, ELOOP);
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
        refuse(fileKind(file.st_mode));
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
    const QString target = followLinks(path);
    const QByteArray targetName = QFile::encodeName(target);
    // An existing page that may not be written stays as it is, as the user set it; only a
    // plain file is replaced, never a pipe, a device or a folder of that name.
    mode_t mode = newFileMode();
    struct stat old {};
    if (::lstat(targetName.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode))
            throw FileError(QStringLiteral("Не удалось записать файл %1: %2")
                                .arg(target, fileKind(old.st_mode)));
        const int probe =
            ::open(targetName.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (probe < 0)
            throw AtomicFileWriter::writeError(target, errno);
        ::close(probe);
        mode = old.st_mode & 07777;
    }
    AtomicFileWriter::replace(target, bytes, mode);
}

} // namespace pelorin
