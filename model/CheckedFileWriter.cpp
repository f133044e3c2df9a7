#include "CheckedFileWriter.h"

#include "FileError.h"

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

[[noreturn]] void fail(const QString &what, const QString &path, int errorNumber) {
    throw FileError(what.arg(path, FileError::systemReason(errorNumber)));
}

const QString CannotWrite = QStringLiteral("Не удалось записать файл %1: %2");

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

void CheckedFileWriter::write(const QString &path, const QByteArray &bytes) {
    const QByteArray target = QFile::encodeName(path);
    // An existing page that may not be written stays as it is, as the user set it.
    mode_t mode = newFileMode();
    struct stat old {};
    if (::stat(target.constData(), &old) == 0) {
        const int probe = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            fail(CannotWrite, path, errno);
        ::close(probe);
        mode = old.st_mode & 07777;
    }

    // The new text goes into a temporary file of the same folder under a short name, so
    // that every name the file system takes can be saved, and replaces the page only once
    // every byte of it is on the disk.
    QByteArray temporary =
        QFile::encodeName(QDir(QFileInfo(path).path()).filePath(QStringLiteral(".pelorin-XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        fail(CannotWrite, path, errno);
    const auto abandon = [&](int reason) {
        ::close(fd);
        ::unlink(temporary.constData());
        fail(CannotWrite, path, reason);
    };
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            abandon(put < 0 ? errno : EIO);
        done += put;
    }
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
        abandon(errno);
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        fail(CannotWrite, path, reason);
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        const int reason = errno;
        ::unlink(temporary.constData());
        fail(CannotWrite, path, reason);
    }
}

} // namespace pelorin
