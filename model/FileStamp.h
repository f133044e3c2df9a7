// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace pelorin {

// What a file was like when the program last read or wrote it: enough to tell that
// another program has changed it since. The hash catches a change that keeps the size
// and lands within the file system's time resolution.
class FileStamp {
public:
    qint64 size = 0;
    qint64 modified = 0; // milliseconds since the epoch
    QByteArray hash;     // of the content; empty when not taken

    // The file at path as it is now; nothing when there is no such file. With hashed, the
    // content is read, up to maxBytes (a larger file is told by its size), and handed out in
    // content when given.
    static std::optional<FileStamp> of(const QString &path, bool hashed,
                                       qint64 maxBytes = 16 * 1024 * 1024,
                                       QByteArray *content = nullptr);

    // The same content where both have a hash, else the same size and time.
    bool sameAs(const FileStamp &other) const;
};

} // namespace pelorin
