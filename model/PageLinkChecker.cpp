// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageLinkChecker.h"

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "PageNames.h"
#include "PhotoTable.h"

#include <QDir>
#include <QFileInfo>

namespace pelorin {

void PageLinkChecker::check(const QString &folder, const QString &page, const PhotoTable &table) {
    const QString path = QDir(folder).filePath(page);
    const QFileInfo target(AtomicFileWriter::linkTarget(path));
    if (target.filePath() == path)
        return;
    // The link may name the folder by another path: the folders themselves are compared.
    if (QFileInfo(target.absolutePath()).canonicalFilePath() !=
        QFileInfo(folder).canonicalFilePath())
        return;
    const QString name = target.fileName();
    for (int photo = 0; photo < table.count(); ++photo) {
        if (name != page && pageFileName(table.at(photo).PhotoFile) == name)
            throw FileError(QStringLiteral("Страница %1 не записана: это символическая ссылка на "
                                           "страницу %2 фотографии %3, и запись через неё "
                                           "заменила бы ту страницу. Замените ссылку обычным "
                                           "файлом.")
                                .arg(path, name, table.at(photo).PhotoFile));
    }
}

} // namespace pelorin
