// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestCommand.h"

#include "CaptureExifReader.h"
#include "Direction.h"
#include "Error.h"
#include "LinkSuggestionGenerator.h"
#include "PhotoTable.h"
#include "WalkFolderReader.h"

#include <QTextStream>

namespace pelorin {

int SuggestCommand::run(const QString &folder, QTextStream &out, QTextStream &err) {
    PhotoTable table;
    try {
        WalkFolderReader::read(folder, table);
    } catch (const Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 2;
    }
    for (const LinkSuggestion &suggestion :
         LinkSuggestionGenerator::suggest(table, CaptureExifReader::readPhotos(folder, table)))
        out << table.at(suggestion.photo).PhotoFile << '\t' << directionWord(suggestion.direction)
            << '\t' << table.at(suggestion.target).PhotoFile << '\t'
            << QString::number(suggestion.confidence, 'f', 2) << Qt::endl;
    return 0;
}

} // namespace pelorin
