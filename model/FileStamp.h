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
    // Which file it is: another file put in its place (a folder renamed and another made
    // under its name, a photo replaced) has another identity, whatever its size and time.
    quint64 device = 0;
    quint64 inode = 0;
    bool folder = false;

    // The file at path as it is now, a link followed; nothing when there is no such file, or
    // it is a folder. With hashed, the content of a plain file is read, up to maxBytes (a
    // larger file is told by its size), and handed out in content when given; a pipe or a
    // device is never read, and is told by its size and time alone.
    static std::optional<FileStamp> of(const QString &path, bool hashed,
                                       qint64 maxBytes = 16 * 1024 * 1024,
                                       QByteArray *content = nullptr);

    // The file or folder at path, a link followed, by its size, time and identity, without
    // its content; nothing when there is none.
    static std::optional<FileStamp> ofEntry(const QString &path);

    // The same content where both have a hash, else the same size and time.
    bool sameAs(const FileStamp &other) const;
    // The same file (device and inode), whatever became of its content.
    bool sameFile(const FileStamp &other) const {
        return device == other.device && inode == other.inode;
    }
};

} // namespace pelorin
