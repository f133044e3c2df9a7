// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoRecord.h"
#include "PhotoTable.h"
#include "WindowSettings.h"

#include <QStringList>

namespace pelorin {

// The fifty-line HTML comment that carries a photo's record inside its page, so that
// opening the folder again restores the work. Writer and reader agree line by line.
class PageDataBlock {
public:
    static inline const QString Marker = QStringLiteral("<!-- DATA");
    static constexpr int LineCount = 50;

    // Whether value fits on one line of the block: it holds no CR and no LF.
    static bool canHold(const QString &value);

    // The fifty lines for a record, from the marker to "-->". imageWidth and imageHeight
    // are the numbers of the page's IMG line. A value holding CR or LF would shift every
    // later line of the block: it throws FormatError naming the value's line, and no line
    // is written.
    static QStringList write(const PhotoRecord &record, const WindowSettings &settings,
                             int imageWidth, int imageHeight);

    // Reads the block found in lines into record and settings, one value at a time: on
    // the first failure it throws, and what was stored before stays stored.
    static void read(const QStringList &lines, PhotoRecord &record, WindowSettings &settings);

    // Reads the block of the page that belongs to photoFile (its page file name, in
    // folder) into record index of table, and its settings into the table's when the block
    // was read whole and PageSettingsChecker accepts them (else the table notes the page's
    // refused settings and keeps its own).
    static void ReadPageData(const QString &folder, const QString &photoFile, int index,
                             PhotoTable &table);
};

} // namespace pelorin
