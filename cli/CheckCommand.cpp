// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckCommand.h"

#include "CommandWalkReader.h"
#include "FolderListing.h"
#include "PhotoTable.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkReportWriter.h"
#include "WalkStartFile.h"

#include <QTextStream>
#include <algorithm>

namespace pelorin {

int CheckCommand::run(const QString &folder, const QString &startFile, QTextStream &out,
                      QTextStream &err) {
    PhotoTable table;
    if (!CommandWalkReader::read(folder, table, err))
        return 2;
    // Without a start given, the one the window remembered in the folder, while it is there.
    const int start =
        table.indexOfPhoto(startFile.isEmpty() ? WalkStartFile::read(folder) : startFile);
    if (!startFile.isEmpty() && start < 0) {
        err << "pelorin: "
            << QStringLiteral("Начальной фотографии %1 нет в папке %2").arg(startFile, folder)
            << Qt::endl;
        return 2;
    }
    int status = 0;
    // A file the check cannot open by its name is part of the walk the check has not seen.
    for (const QString &mask :
         {WalkFolderReader::DefaultPhotoMask, WalkFolderReader::DefaultPageMask}) {
        for (const QByteArray &name : FolderListing::unreadableNameBytes(folder, mask)) {
            err << "pelorin: "
                << QStringLiteral("файл %1 в папке %2 не проверен: его имя не в UTF-8, и программа "
                                  "не может открыть файл по такому имени; переименуйте его")
                       .arg(WalkReportWriter::escape(name), folder)
                << Qt::endl;
            status = 1;
        }
    }
    const std::vector<WalkFinding> findings = WalkChecker::check(table, start);
    for (const QString &line : WalkReportWriter::lines(table, findings))
        out << line << Qt::endl;
    if (!findings.empty())
        status = std::max(status, 1);
    for (const PhotoTable::PageFault &fault : table.pageFaults()) {
        if (!fault.unreadable)
            continue;
        err << "pelorin: " << QStringLiteral("ссылки страницы не проверены: %1").arg(fault.reason)
            << Qt::endl;
        status = 2;
    }
    return status;
}

} // namespace pelorin
