// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <functional>

class QStatusBar;

namespace pelorin {

class SaveConflictQuestion;
class WalkDocument;

// Brings the work to disk and tells the user how it went: saving one page or every
// modified one, and the question before unsaved work would be thrown away (closing,
// another folder, regenerating every page). The document writes the pages into its folder.
class PageSaver : public QObject {
    Q_OBJECT
public:
    // Asks whether to save unsaved work; answers Yes, No or Cancel.
    using Ask = std::function<QMessageBox::StandardButton()>;

    static inline const QString QuestionText =
        QStringLiteral("В процессе работы накопились несохранённые данные. Сохранить всю работу?");
    static inline const QString QuestionCaption = QStringLiteral("Подтвердите сохранение");

    // Messages go over window and into statusBar.
    PageSaver(WalkDocument &document, QStatusBar &statusBar, QWidget &window);

    // Replaces the message box of the save question (tests answer it themselves).
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // The default question: a message box over the window, Yes being the default button.
    QMessageBox::StandardButton askToSave();

    // Asks before a page changed on disk, or written by hand, would be replaced.
    SaveConflictQuestion *conflictQuestion() const { return m_conflicts; }

    // Saves photo's page as the user asks: the status bar names the page written, and a
    // failure is told in a message box as well. With photo below 0 (no photo current) it
    // does nothing. True on success.
    bool savePage(int photo);
    // Saves every modified record in index order as the user asks: the status bar names the
    // pages written, and one message box lists every failure. True when every save
    // succeeded.
    bool saveAllPages();
    bool hasUnsavedWork() const;

    // Before unsaved work would be thrown away: asks when any photo is modified. Yes saves
    // all (a failure is shown in a message box), No discards. True when the caller may go
    // on; false for Cancel and for a failed save, and the work is then kept.
    bool maybeSave();

    // A message box listing failures, shown without waiting for it: the caller has
    // already kept the work.
    void showFailures(const QString &caption, const QStringList &failures);

private:
    // SaveAllPages without the message box; the failures are kept in m_lastFailures.
    bool saveAll();
    // The status bar's note that earlier edits can no longer be undone, when a page read
    // again instead of being replaced emptied the history, which held steps (hadHistory).
    QString historyDroppedNote(bool hadHistory) const;

    WalkDocument &m_document;
    QStatusBar &m_statusBar;
    QWidget &m_window;
    Ask m_ask;
    SaveConflictQuestion *m_conflicts;
    QStringList m_lastFailures;
};

} // namespace pelorin
