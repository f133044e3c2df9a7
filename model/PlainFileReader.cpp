// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainFileReader.h"

#include "FileError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pelorin {

PlainFileReader::PlainFileReader(const QString &path)
    : m_path(path) {
    open(AT_FDCWD, path, 0);
}

PlainFileReader::PlainFileReader(int folder, const QString &name, const QString &path)
    : m_path(path) {
    open(folder, name, O_NOFOLLOW);
}

void PlainFileReader::open(int folder, const QString &name, int openFlags) {
    m_fd = ::openat(folder, QFile::encodeName(name).constData(),
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | openFlags);
    if (m_fd < 0)
        fail(m_path, (openFlags & O_NOFOLLOW) && errno == ELOOP ? FileError::kindReason(S_IFLNK)
                                                                : FileError::systemReason(errno));
    const auto refuse = [&](const QString &reason) {
        ::close(m_fd);
        fail(m_path, reason);
    };
    if (::fstat(m_fd, &m_status) != 0)
        refuse(FileError::systemReason(errno));
    if (!S_ISREG(m_status.st_mode))
        refuse(FileError::kindReason(m_status.st_mode));
    // A plain file never blocks; the flag goes so that readers see an ordinary descriptor.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        refuse(FileError::systemReason(errno));
}

PlainFileReader::~PlainFileReader() {
    ::close(m_fd);
}

QByteArray PlainFileReader::readAll(qint64 maxBytes, const QString &tooLarge) {
    if (m_status.st_size > maxBytes)
        fail(m_path, tooLarge);
    QByteArray bytes;
    bytes.reserve(qsizetype(m_status.st_size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            fail(m_path, FileError::systemReason(errno));
        }
        if (bytes.size() + got > maxBytes)
            fail(m_path, tooLarge);
        bytes.append(buffer, got);
    }
    return bytes;
}

QByteArray PlainFileReader::read(const QString &path, qint64 maxBytes, const QString &tooLarge) {
    PlainFileReader reader(path);
    return reader.readAll(maxBytes, tooLarge);
}

void PlainFileReader::fail(const QString &path, const QString &reason) {
    throw FileError(QStringLiteral("Не удалось прочитать файл %1: %2").arg(path, reason));
}

} // namespace pelorin
