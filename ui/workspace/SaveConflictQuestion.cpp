// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveConflictQuestion.h"

#include "WalkDocument.h"

#include <QMessageBox>
#include <QPushButton>

namespace pelorin {

SaveConflictQuestion::SaveConflictQuestion(WalkDocument &document, QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_window(window)
    , m_ask([this](const QString &question) { return askInBox(question); }) {}

QString SaveConflictQuestion::questionText(const QString &finding) {
    return QStringLiteral("%1.\n\nЗаменить страницу на диске страницей из окна, прочитать её "
                          "заново (несохранённые правки этой фотографии пропадут) или "
                          "отменить сохранение?")
        .arg(finding);
}

SaveConflictQuestion::Answer SaveConflictQuestion::resolve(int photo) {
    const PageSaveChecker::Outcome outcome = m_document.checkSave(photo);
    if (!outcome.asks())
        return Answer::Overwrite;
    const Answer answer = m_ask(questionText(outcome.message));
    if (answer == Answer::Overwrite)
        m_document.allowOverwrite(photo);
    else if (answer == Answer::Reload)
        m_document.reloadPage(photo);
    return answer;
}

SaveConflictQuestion::Answer SaveConflictQuestion::askInBox(const QString &question) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Страница изменена"), question,
                    QMessageBox::NoButton, &m_window);
    QPushButton *overwrite =
        box.addButton(QStringLiteral("Заменить"), QMessageBox::DestructiveRole);
    QPushButton *reload =
        box.addButton(QStringLiteral("Прочитать заново"), QMessageBox::ActionRole);
    QPushButton *cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    // Nothing is lost when Enter is pressed without reading.
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return Answer::Overwrite;
    if (box.clickedButton() == reload)
        return Answer::Reload;
    return Answer::Cancel;
}

} // namespace pelorin
