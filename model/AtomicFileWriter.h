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
    // Names of the temporary files start so; a process killed while writing, or stopped by
    // a file size limit, leaves one behind.
    static constexpr const char *TemporaryPrefix = ".pelorin-";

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

    // The file path leads to: symbolic links followed to the file they name, which may not
    // exist yet; path itself when it is no link. Throws FileError when the links go round
    // in circles.
    static QString linkTarget(const QString &path);

    // The error of a write to path that failed for the system's reason errorNumber.
    static FileError writeError(const QString &path, int errorNumber);

    // Removes from folder the temporary files of this program last changed before this
    // process started: those of a writer that stopped halfway. A file being written by
    // another running copy of the program is younger and stays.
    static void removeLeftovers(const QString &folder);
};

} // namespace pelorin
