// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include "FileError.h"
#include "PlainFileReader.h"

#include <QCryptographicHash>
#include <QFile>

#include <sys/stat.h>

namespace pelorin {

std::optional<FileStamp> FileStamp::ofEntry(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    FileStamp stamp;
    stamp.size = status.st_size;
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1'000'000;
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.folder = S_ISDIR(status.st_mode);
    return stamp;
}

std::optional<FileStamp> FileStamp::of(const QString &path, bool hashed, qint64 maxBytes,
                                       QByteArray *content) {
    std::optional<FileStamp> stamp = ofEntry(path);
    if (!stamp || stamp->folder)
        return std::nullopt;
    if (hashed) {
        // A file that cannot be read is told by its size and time alone.
        try {
            PlainFileReader reader(path);
            const QByteArray bytes = reader.readUpTo(maxBytes);
            stamp->hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
            if (content)
                *content = bytes;
        } catch (const FileError &) {
        }
    }
    return stamp;
}

bool FileStamp::sameAs(const FileStamp &other) const {
    // A file saved again with the same content (or only touched) has not changed.
    if (!hash.isEmpty() && !other.hash.isEmpty())
        return size == other.size && hash == other.hash;
    return size == other.size && modified == other.modified;
}

} // namespace pelorin
