// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageDataBlock.h"
#include "PageTextFile.h"
#include "TestPhotos.h"
#include "WalkDocument.h"
#include "WalkFolderReader.h"

#include <QDir>

namespace pelorin::test {

// A page of ours: its data block carries comment and, when linkPage is given, a link
// to the right (direction 5) leading there.
inline void writeOurPage(const QString &folder, const QString &name, const QString &comment,
                         const QString &linkPage = {}) {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoComment = comment;
    if (!linkPage.isEmpty()) {
        record.LinkOn[5] = "1";
        record.LinkPage[5] = linkPage;
        record.LinkPhoto[5] = "7"; // whatever a listing long ago gave
    }
    QStringList lines{"<HTML>"};
    lines << PageDataBlock::write(record, {}, 60, 44) << "</HTML>";
    PageTextFile::writeLines(QDir(folder).filePath(name), lines);
}

// Reads folder into document as a scan does; every photo gets a picture of 60 by 44.
inline void loadFolder(WalkDocument &document, const QString &folder) {
    ScanResult scan;
    WalkFolderReader::read(folder, scan.table);
    scan.pixelSizes.assign(size_t(scan.table.count()), QSize(64, 48));
    document.clear();
    document.load(folder, std::move(scan));
}

} // namespace pelorin::test
