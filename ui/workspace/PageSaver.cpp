// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSaver.h"

#include "PageNames.h"
#include "SaveConflictQuestion.h"
#include "TextFlag.h"
#include "WalkDocument.h"

#include <QStatusBar>
#include <QUndoStack>

namespace pelorin {

// The window is the QObject parent, so the saver goes with the window. Until setAsk replaces it,
// the save question is askToSave.
PageSaver::PageSaver(WalkDocument &document, QStatusBar &statusBar, QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_statusBar(statusBar)
    , m_window(window)
    , m_ask([this] { return askToSave(); })
    , m_conflicts(new SaveConflictQuestion(document, window)) {}

QMessageBox::StandardButton PageSaver::askToSave() {
    QMessageBox box(QMessageBox::Question, QuestionCaption, QuestionText,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &m_window);
    box.setDefaultButton(QMessageBox::Yes);
    // exec() returns the pressed standard button as an int. The cast gives it back the type that
    // maybeSave switches on.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool PageSaver::savePage(int photo) {
    if (photo < 0)
        return false;
    const QString page = pageFileName(m_document.record(photo).PhotoFile);
    // Taken before resolve, because a Reload answer may empty the history. historyDroppedNote
    // compares this value with the history after the question.
    const bool hadHistory = m_document.history().count() > 0;
    // Only Overwrite goes on to the save. Reload and Cancel both return false, so the caller
    // treats the page as not saved.
    switch (m_conflicts->resolve(photo)) {
    case SaveConflictQuestion::Answer::Overwrite:
        break;
    case SaveConflictQuestion::Answer::Reload:
        m_statusBar.showMessage(
            QStringLiteral("Страница %1 прочитана заново, правки в окне отброшены").arg(page) +
            historyDroppedNote(hadHistory));
        return false;
    case SaveConflictQuestion::Answer::Cancel:
        m_statusBar.showMessage(QStringLiteral("Страница %1 не записана").arg(page));
        return false;
    }
    // Asked before the save, which keeps the text but may change what is known of it.
    const bool typed = photo == m_document.currentPhoto() && m_document.pageTextTyped() &&
                       !m_document.pageText().isEmpty();
    // An empty string means the page was written; otherwise it is the message naming the failure,
    // shown both in the status bar and in a box.
    const QString failure = m_document.savePage(photo);
    if (!failure.isEmpty()) {
        m_statusBar.showMessage(failure);
        showFailures(QStringLiteral("Страница не сохранена"), {failure});
        return false;
    }
    m_statusBar.showMessage(
        typed ? QStringLiteral("Сохранено: %1 — текст страницы, как он набран; ссылки и "
                               "параметры фотографии в него не внесены (Ctrl+G создаёт текст "
                               "заново)")
                    .arg(page)
              : QStringLiteral("Сохранено: %1").arg(page));
    return true;
}

bool PageSaver::saveAllPages() {
    if (saveAll())
        return true;
    showFailures(QStringLiteral("Не все страницы сохранены"), m_lastFailures);
    return false;
}

bool PageSaver::saveAll() {
    // A page left as it is on disk stays modified: its save then fails, naming it.
    const bool hadHistory = m_document.history().count() > 0;
    // Each conflict question is put before saveAll writes anything. The answers are not looked at
    // here: a Cancel or Reload simply leaves that record to fail or to be unmodified in saveAll.
    for (int i = 0; i < m_document.table().count(); ++i) {
        if (isOn(m_document.record(i).Modified))
            m_conflicts->resolve(i);
    }
    const WalkDocument::SaveAllResult result = m_document.saveAll();
    // Kept for saveAllPages and maybeSave, which show them in one box after saveAll returns.
    m_lastFailures = result.failures;
    // For example, pages a and b written gives "Сохранено страниц: 2 (a, b)"; the failures, if
    // any, follow after a full stop, joined by spaces.
    const QString saved = result.savedPages.isEmpty()
                              ? QStringLiteral("Сохранено страниц: 0")
                              : QStringLiteral("Сохранено страниц: %1 (%2)")
                                    .arg(result.savedPages.size())
                                    .arg(result.savedPages.join(QStringLiteral(", ")));
    if (m_lastFailures.isEmpty())
        m_statusBar.showMessage(saved + historyDroppedNote(hadHistory));
    else
        m_statusBar.showMessage(
            QStringLiteral("%1. %2").arg(saved, m_lastFailures.join(QLatin1Char(' '))) +
            historyDroppedNote(hadHistory));
    return m_lastFailures.isEmpty();
}

QString PageSaver::historyDroppedNote(bool hadHistory) const {
    // Only a page read again empties the history on the way to a save.
    return hadHistory && m_document.history().count() == 0
               ? QStringLiteral(". ") + WalkDocument::historyDroppedText()
               : QString();
}

bool PageSaver::hasUnsavedWork() const {
    return m_document.hasUnsavedWork();
}

bool PageSaver::maybeSave() {
    if (!hasUnsavedWork())
        return true;
    // Any button but Yes and No, including Cancel, counts as Cancel and keeps the work.
    switch (m_ask()) {
    case QMessageBox::Yes:
        if (saveAll())
            return true;
        showFailures(QStringLiteral("Работа не сохранена"), m_lastFailures);
        return false;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

void PageSaver::showFailures(const QString &caption, const QStringList &failures) {
    // Not modal. open() returns at once and the box deletes itself when closed, so a caller that
    // has already returned leaves nothing behind.
    auto *box = new QMessageBox(QMessageBox::Warning, caption, failures.join(QLatin1Char('\n')),
                                QMessageBox::Ok, &m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace pelorin
