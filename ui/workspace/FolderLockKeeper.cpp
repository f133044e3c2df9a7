// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLockKeeper.h"

#include "WalkDocument.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

namespace pelorin {

FolderLockKeeper::FolderLockKeeper(WalkDocument &document, QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_window(window)
    , m_ask([this](const QString &question) { return askInBox(question); }) {}

QString FolderLockKeeper::questionText(const QString &folder, const QString &holder) {
    const QString where = QDir::toNativeSeparators(folder);
    const QString who = holder.isEmpty() ? QStringLiteral("другой программой Pelorin")
                                         : QStringLiteral("в другом окне Pelorin: %1").arg(holder);
    return QStringLiteral("Папка %1 уже открыта %2. Если сохранять страницы из двух окон, одно "
                          "окно затрёт работу другого.\n\nОткрыть папку только для просмотра?")
        .arg(where, who);
}

bool FolderLockKeeper::claim(const QString &folder) {
    if (m_lock.tryLock(folder)) {
        setReadOnly(false);
        return true;
    }
    const Answer answer = m_ask(questionText(folder, m_lock.holderText()));
    if (answer == Answer::Cancel)
        return false; // the folder worked on stays held
    // The window leaves the folder it held.
    m_lock.unlock();
    setReadOnly(answer == Answer::ReadOnly);
    return true;
}

void FolderLockKeeper::setReadOnly(bool readOnly) {
    // The window's title says so once the folder is loaded.
    m_document.setReadOnly(readOnly);
}

FolderLockKeeper::Answer FolderLockKeeper::askInBox(const QString &question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Папка уже открыта"), question,
                    QMessageBox::NoButton, &m_window);
    QPushButton *readOnly =
        box.addButton(QStringLiteral("Только просмотр"), QMessageBox::AcceptRole);
    QPushButton *anyway =
        box.addButton(QStringLiteral("Открыть всё равно"), QMessageBox::DestructiveRole);
    box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(readOnly);
    box.exec();
    if (box.clickedButton() == readOnly)
        return Answer::ReadOnly;
    if (box.clickedButton() == anyway)
        return Answer::Anyway;
    return Answer::Cancel;
}

} // namespace pelorin
