#pragma once

#include <QByteArray>
#include <QString>

namespace pelorin {

// Replaces a file with new bytes only once every byte is on the disk: the bytes go into a
// temporary file of the same folder, which is flushed and renamed over the target. A failed
// write leaves the old file byte for byte and no temporary file behind.
class CheckedFileWriter {
public:
    // Throws FileError naming the file and the system's reason. An existing file keeps its
    // permissions; a new one gets what the user's umask leaves of rw-rw-rw-.
    static void write(const QString &path, const QByteArray &bytes);
};

} // namespace pelorin
