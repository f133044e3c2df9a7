// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextStream;

namespace pelorin {

class PhotoTable;

// How a batch command reads the walk of its folder.
class CommandWalkReader {
public:
    // Reads folder's walk into table (WalkFolderReader); when the folder cannot be read,
    // tells err why and returns false, and the command ends with status 2.
    static bool read(const QString &folder, PhotoTable &table, QTextStream &err);
};

} // namespace pelorin
