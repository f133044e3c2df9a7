// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChangeApplier.h"

#include "Error.h"
#include "FolderChanges.h"
#include "LinkIndexResolver.h"
#include "RussianPlural.h"
#include "TextFlag.h"
#include "WalkDocument.h"

namespace pelorin {

namespace {

QString names(const QStringList &files) {
    return files.join(QStringLiteral(", "));
}

} // namespace

QString FolderChangeApplier::apply(WalkDocument &document, const FolderChanges &changes) {
    QStringList parts;
    if (changes.photosChanged()) {
        QStringList photos;
        if (!changes.addedPhotos.isEmpty())
            photos << RussianPlural::form(changes.addedPhotos.size(), QStringLiteral("появился %1"),
                                          QStringLiteral("появились %1"),
                                          QStringLiteral("появились %1"))
                          .arg(names(changes.addedPhotos));
        if (!changes.removedPhotos.isEmpty())
            photos << RussianPlural::form(changes.removedPhotos.size(), QStringLiteral("удалён %1"),
                                          QStringLiteral("удалены %1"),
                                          QStringLiteral("удалены %1"))
                          .arg(names(changes.removedPhotos));
        if (!changes.changedPhotos.isEmpty())
            photos << RussianPlural::form(
                          changes.changedPhotos.size(), QStringLiteral("заменён %1"),
                          QStringLiteral("заменены %1"), QStringLiteral("заменены %1"))
                          .arg(names(changes.changedPhotos));
        parts << QStringLiteral("Фотографии в папке изменились (%1): папка будет перечитана")
                     .arg(photos.join(QStringLiteral("; ")));
    }
    if (document.folder().isEmpty())
        return parts.join(QStringLiteral(". "));

    QStringList reread, kept, failed;
    bool historyDropped = false;
    const LinkIndexResolver pages(document.table());
    for (const QStringList *list :
         {&changes.addedPages, &changes.changedPages, &changes.removedPages}) {
        for (const QString &page : *list) {
            for (const int photo : pages.photosOf(page)) {
                if (isOn(document.record(photo).Modified)) {
                    kept << page;
                    continue;
                }
                try {
                    historyDropped |= document.reloadPage(photo);
                    reread << page;
                } catch (const Error &error) {
                    failed << error.message();
                }
            }
        }
    }
    if (!reread.isEmpty())
        parts << RussianPlural::form(
                     reread.size(),
                     QStringLiteral("Страница изменена другой программой и прочитана заново: %1"),
                     QStringLiteral("Страницы изменены другой программой и прочитаны заново: %1"),
                     QStringLiteral("Страницы изменены другой программой и прочитаны заново: %1"))
                     .arg(names(reread));
    if (!kept.isEmpty())
        parts << RussianPlural::form(kept.size(),
                                     QStringLiteral("Страница изменена другой программой, а "
                                                    "правки в окне не сохранены: %1 (при "
                                                    "сохранении будет задан вопрос)"),
                                     QStringLiteral("Страницы изменены другой программой, а "
                                                    "правки в окне не сохранены: %1 (при "
                                                    "сохранении будет задан вопрос)"),
                                     QStringLiteral("Страницы изменены другой программой, а "
                                                    "правки в окне не сохранены: %1 (при "
                                                    "сохранении будет задан вопрос)"))
                     .arg(names(kept));
    parts << failed;
    if (historyDropped)
        parts << WalkDocument::historyDroppedText();
    return parts.join(QStringLiteral(". "));
}

} // namespace pelorin
