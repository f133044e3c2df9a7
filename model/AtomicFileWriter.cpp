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

} // namespace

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
