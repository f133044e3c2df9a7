// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

namespace {

// A writer renames its temporary file as soon as the bytes are on the disk, and every
// write changes the file's time: one unchanged for this long has no writer left.
constexpr time_t LeftoverAge = 30 * 60;

constexpr char TemporaryAlphabet[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool isTemporaryName(const char *name) {
    const size_t prefix = std::strlen(AtomicFileWriter::TemporaryPrefix);
    if (std::strncmp(name, AtomicFileWriter::TemporaryPrefix, prefix) != 0 ||
        std::strlen(name) != prefix + AtomicFileWriter::TemporaryLetters)
        return false;
    for (const char *letter = name + prefix; *letter; ++letter)
        if (!std::strchr(TemporaryAlphabet, *letter))
            return false;
    return true;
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
    replaceIn(AT_FDCWD, path, path, bytes, mode);
}

void AtomicFileWriter::replaceIn(int folder, const QString &name, const QString &path,
                                 const QByteArray &bytes, mode_t mode) {
    // In the file's own folder, under a short name, so that every name the file system
    // takes can be written.
    const QByteArray target = QFile::encodeName(name);
    int fd = -1;
    QByteArray temporary;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = target.left(target.lastIndexOf('/') + 1) + TemporaryPrefix;
        for (int n = 0; n < TemporaryLetters; ++n)
            temporary += TemporaryAlphabet[QRandomGenerator::global()->bounded(
                int(sizeof TemporaryAlphabet - 1))];
        fd = ::openat(folder, temporary.constData(),
                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            throw writeError(path, errno);
    }
    const auto abandon = [&](int reason, bool open) {
        if (open)
            ::close(fd);
        ::unlinkat(folder, temporary.constData(), 0);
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
    if (::renameat(folder, temporary.constData(), folder, target.constData()) != 0)
        abandon(errno, false);
}

void AtomicFileWriter::write(const QString &path, const QByteArray &bytes, Link link) {
    const QString target = link == Link::Followed ? linkTarget(path) : path;
    writeIn(AT_FDCWD, target, target, bytes);
}

void AtomicFileWriter::writeIn(int folder, const QString &name, const QString &path,
                               const QByteArray &bytes) {
    const QByteArray targetName = QFile::encodeName(name);
    // Only a plain file is replaced, never a pipe, a device or a folder of that name.
    mode_t mode = newFileMode();
    struct stat old {};
    if (::fstatat(folder, targetName.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISLNK(old.st_mode)) {
        if (!S_ISREG(old.st_mode))
            throw FileError(QStringLiteral("Не удалось записать файл %1: %2")
                                .arg(path, FileError::kindReason(old.st_mode)));
        const int probe = ::openat(folder, targetName.constData(),
                                   O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW);
        if (probe < 0)
            throw writeError(path, errno);
        ::close(probe);
        mode = old.st_mode & 07777;
    }
    replaceIn(folder, name, path, bytes, mode);
}

void AtomicFileWriter::removeLeftovers(const QString &folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    removeLeftoversIn(fd);
    ::close(fd);
}

void AtomicFileWriter::removeLeftoversIn(int folder) {
    // The listing reads through a descriptor of its own, which closedir closes.
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const time_t before = ::time(nullptr) - LeftoverAge;
    while (const dirent *entry = ::readdir(dir)) {
        struct stat status {};
        // Only plain files of ours: a link of that name is not followed, a folder not touched.
        if (isTemporaryName(entry->d_name) &&
            ::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && status.st_mtime < before)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}

} // namespace pelorin
