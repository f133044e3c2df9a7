// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

// Taken when the program starts, before any file of its own is written.
const QDateTime processStart = QDateTime::currentDateTimeUtc();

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

} // namespace

QString AtomicFileWriter::linkTarget(const QString &path) {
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
    throw writeError(path, ELOOP);
}

FileError AtomicFileWriter::writeError(const QString &path, int errorNumber) {
    return FileError(QStringLiteral("Не удалось записать файл %1: %2")
                         .arg(path, FileError::systemReason(errorNumber)));
}

void AtomicFileWriter::replace(const QString &path, const QByteArray &bytes, mode_t mode) {
    // A short name, so that every name the file system takes can be written.
    QByteArray temporary = QFile::encodeName(
        QDir(QFileInfo(path).path()).filePath(QLatin1String(TemporaryPrefix) + "XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        throw writeError(path, errno);
    const auto abandon = [&](int reason, bool open) {
        if (open)
            ::close(fd);
        ::unlink(temporary.constData());
        throw writeError(path, reason);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            abandon(put < 0 ? errno : EIO, true);
        done += put;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        abandon(errno, true);
    if (::close(fd) != 0)
        abandon(errno, false);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        abandon(errno, false);
}

void AtomicFileWriter::write(const QString &path, const QByteArray &bytes, Link link) {
    const QString target = link == Link::Followed ? linkTarget(path) : path;
    const QByteArray targetName = QFile::encodeName(target);
    // Only a plain file is replaced, never a pipe, a device or a folder of that name.
    mode_t mode = newFileMode();
    struct stat old {};
    if (::lstat(targetName.constData(), &old) == 0 && !S_ISLNK(old.st_mode)) {
        if (!S_ISREG(old.st_mode))
            throw FileError(QStringLiteral("Не удалось записать файл %1: %2")
                                .arg(target, FileError::kindReason(old.st_mode)));
        const int probe =
            ::open(targetName.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (probe < 0)
            throw writeError(target, errno);
        ::close(probe);
        mode = old.st_mode & 07777;
    }
    replace(target, bytes, mode);
}

void AtomicFileWriter::removeLeftovers(const QString &folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QLatin1String(TemporaryPrefix) + "??????"}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        const QFileInfo file(dir.filePath(name));
        // Only plain files of ours: a link of that name is not followed, a folder not touched.
        if (!file.isSymLink() && file.lastModified().toUTC() < processStart)
            QFile::remove(file.filePath());
    }
}

} // namespace pelorin
