// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileError.h"

#include <QByteArray>
#include <QString>
#include <sys/types.h>

namespace pelorin {

// Replaces files whole: the new bytes go into a temporary file of the same folder, which
// takes the file's name only once every byte of it is on the disk. A failed write leaves
// the old file as it was and no temporary file behind.
class AtomicFileWriter {
public:
    // The temporary files are named TemporaryPrefix and TemporaryLetters letters and
    // digits; a process killed while writing, or stopped by a file size limit, leaves one
    // behind.
    static constexpr const char *TemporaryPrefix = ".pelorin-tmp-";
    static constexpr int TemporaryLetters = 8;

    // Writes bytes under path with the given mode (before the umask), flushed to the disk,
    // then renamed over path: a symbolic link named path is itself replaced, never
    // followed. Throws FileError naming path and the system's reason.
    static void replace(const QString &path, const QByteArray &bytes, mode_t mode);

    // What write does with a symbolic link named path.
    enum class Link {
        Followed, // the link stays and the file it leads to is written
        Replaced, // the link itself is replaced; the file it leads to stays as it was
    };

    // Writes a file the user may have set up as he likes: an existing file keeps its
    // permissions, and one that may not be written or is not a plain file is refused and
    // left as it is; a new file gets what the user's umask leaves of rw-rw-rw-. Throws
    // FileError naming the file.
    static void write(const QString &path, const QByteArray &bytes, Link link);

    // As write with Link::Replaced, for name in the open folder folder (a descriptor):
    // the folder is never looked up again by its path, so a link put in place of it or of
    // one of its parents is not followed. path names the file in messages.
    static void writeIn(int folder, const QString &name, const QString &path,
                        const QByteArray &bytes);

    // The file path leads to: symbolic links followed to the file they name, which may not
    // exist yet; path itself when it is no link. Throws FileError when the links go round
    // in circles.
    static QString linkTarget(const QString &path);

    // The error of a write to path that failed for the system's reason errorNumber.
    static FileError writeError(const QString &path, int errorNumber);

    // Removes from folder the temporary files of this program that no writer can still be
    // using: plain files named exactly as the writer names them, unchanged for half an
    // hour. A file being written by a running copy of the program is younger and stays, and
    // a file of the user's that only starts like ours is never touched.
    static void removeLeftovers(const QString &folder);
    // The same in the open folder folder (a descriptor).
    static void removeLeftoversIn(int folder);

private:
    static void replaceIn(int folder, const QString &name, const QString &path,
                          const QByteArray &bytes, mode_t mode);
};

} // namespace pelorin
