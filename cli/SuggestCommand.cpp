// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestCommand.h"

#include "CaptureExifReader.h"
#include "CommandWalkReader.h"
#include "Direction.h"
#include "LinkSuggestionGenerator.h"
#include "PhotoTable.h"

#include <QTextStream>

namespace pelorin {

int SuggestCommand::run(const QString &folder, QTextStream &out, QTextStream &err) {
    PhotoTable table;
    if (!CommandWalkReader::read(folder, table, err))
        return 2;
    for (const LinkSuggestion &suggestion :
         LinkSuggestionGenerator::suggest(table, CaptureExifReader::readPhotos(folder, table)))
        out << table.at(suggestion.photo).PhotoFile << '\t' << directionWord(suggestion.direction)
            << '\t' << table.at(suggestion.target).PhotoFile << '\t'
            << QString::number(suggestion.confidence, 'f', 2) << Qt::endl;
    return 0;
}

} // namespace pelorin
