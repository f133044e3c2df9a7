#include "CheckCommand.h"

#include "Error.h"
#include "PhotoTable.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkReportWriter.h"

#include <QTextStream>

namespace pelorin {

int CheckCommand::run(const QString &folder, const QString &startFile, QTextStream &out,
                      QTextStream &err) {
    PhotoTable table;
    try {
        WalkFolderReader::read(folder, table);
    } catch (const Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 2;
    }
    int start = -1;
    if (!startFile.isEmpty()) {
        for (int n = 0; n < table.count() && start < 0; ++n)
            if (table.at(n).PhotoFile == startFile)
                start = n;
        if (start < 0) {
            err << "pelorin: "
                << QStringLiteral("Начальной фотографии %1 нет в папке %2").arg(startFile, folder)
                << Qt::endl;
            return 2;
        }
    }
    const std::vector<WalkFinding> findings = WalkChecker::check(table, start);
    for (const QString &line : WalkReportWriter::lines(table, findings))
        out << line << Qt::endl;
    return findings.empty() ? 0 : 1;
}

} // namespace pelorin
