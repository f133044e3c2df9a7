// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandWalkReader.h"

#include "Error.h"
#include "WalkFolderReader.h"

#include <QTextStream>

namespace pelorin {

bool CommandWalkReader::read(const QString &folder, PhotoTable &table, QTextStream &err) {
    try {
        WalkFolderReader::read(folder, table);
        return true;
    } catch (const Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return false;
    }
}

} // namespace pelorin
