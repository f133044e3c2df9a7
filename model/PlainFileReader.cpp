// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlainFileReader.h"

#include "FileError.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace pelorin {

PlainFileReader::PlainFileReader(const QString &path, const QString &failure)
    : m_path(path)
    , m_failure(failure) {
    open(AT_FDCWD, path, 0);
}

PlainFileReader::PlainFileReader(int folder, const QString &name, const QString &path)
    : m_path(path)
    , m_failure(DefaultFailure) {
    open(folder, name, O_NOFOLLOW);
}

void PlainFileReader::open(int folder, const QString &name, int openFlags) {
    m_fd = ::openat(folder, QFile::encodeName(name).constData(),
                    O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | openFlags);
    if (m_fd < 0)
        refuse((openFlags & O_NOFOLLOW) && errno == ELOOP ? FileError::kindReason(S_IFLNK)
                                                          : FileError::systemReason(errno));
    const auto closeAndRefuse = [&](const QString &reason) {
        ::close(m_fd);
        refuse(reason);
    };
    if (::fstat(m_fd, &m_status) != 0)
        closeAndRefuse(FileError::systemReason(errno));
    if (!S_ISREG(m_status.st_mode))
        closeAndRefuse(FileError::kindReason(m_status.st_mode));
    // A plain file never blocks; the flag goes so that readers see an ordinary descriptor.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags < 0 || ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        closeAndRefuse(FileError::systemReason(errno));
}

PlainFileReader::~PlainFileReader() {
    ::close(m_fd);
}

QByteArray PlainFileReader::readAll(qint64 maxBytes, const QString &tooLarge) {
    if (m_status.st_size > maxBytes)
        refuse(tooLarge);
    // One byte more than allowed tells a file that grew past the limit while it was read.
    QByteArray bytes = readUpTo(maxBytes + 1);
    if (bytes.size() > maxBytes)
        refuse(tooLarge);
    return bytes;
}

QByteArray PlainFileReader::readUpTo(qint64 maxBytes) {
    QByteArray bytes;
    bytes.reserve(qsizetype(std::clamp<qint64>(m_status.st_size, 0, maxBytes)));
    char buffer[64 * 1024];
    while (bytes.size() < maxBytes) {
        const ssize_t got =
            ::read(m_fd, buffer, size_t(qMin<qint64>(sizeof buffer, maxBytes - bytes.size())));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            refuse(FileError::systemReason(errno));
        }
        bytes.append(buffer, got);
    }
    return bytes;
}

QByteArray PlainFileReader::read(const QString &path, qint64 maxBytes, const QString &tooLarge) {
    PlainFileReader reader(path);
    return reader.readAll(maxBytes, tooLarge);
}

void PlainFileReader::fail(const QString &path, const QString &reason) {
    throw FileError(DefaultFailure.arg(path, reason));
}

void PlainFileReader::refuse(const QString &reason) const {
    throw FileError(m_failure.arg(m_path, reason));
}

} // namespace pelorin
