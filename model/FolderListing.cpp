#include "FolderListing.h"

#include <QDir>

namespace pelorin {

QStringList FolderListing::list(const QString &folder, const QString &mask) {
    QStringList patterns;
    for (const QString &pattern : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns << trimmed;
    }
    if (patterns.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files); // no hidden or system files, no folders
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

} // namespace pelorin
