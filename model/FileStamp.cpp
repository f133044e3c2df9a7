// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileStamp.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace pelorin {

std::optional<FileStamp> FileStamp::of(const QString &path, bool hashed, qint64 maxBytes,
                                       QByteArray *content) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        return std::nullopt;
    FileStamp stamp;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
    if (hashed) {
        QFile file(path);
        // A file that cannot be read is told by its size and time alone.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.read(maxBytes);
            stamp.hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
            if (content)
                *content = bytes;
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
