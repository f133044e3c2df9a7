#pragma once

#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <functional>

namespace pelorin {

class MainWindow;

// Brings the work to disk: saving one page or every modified one, the question before
// unsaved work would be thrown away (closing, another folder, regenerating every page) and
// the end of work. Pages go into the work folder, the folder the photo table was built
// from, whatever the folder browser shows meanwhile.
class PageSaver : public QObject {
    Q_OBJECT
public:
    // Asks whether to save unsaved work; answers Yes, No or Cancel.
    using Ask = std::function<QMessageBox::StandardButton()>;

    static inline const QString QuestionText =
        QStringLiteral("В процессе работы накопились несохраннные данные. Сохранить всю работу?");
    static inline const QString QuestionCaption = QStringLiteral("Подтвердите сохранение");

    explicit PageSaver(MainWindow &window);

    // Replaces the message box of the save question (tests answer it themselves).
    void setAsk(Ask ask) { m_ask = std::move(ask); }
    // The default question: a message box over the window, Yes being the default button.
    QMessageBox::StandardButton askToSave();

    // Writes the page pane (regenerated first when the photo is modified) to the photo's
    // page file and returns the window to having no photo open. Any failure ends it at the
    // failing step with everything after it undone, and the status bar names the page and
    // the reason. With photo below 0 (no photo current) it does nothing. True on success.
    bool SavePage(int photo);
    // Saves every modified record in index order; true when every save succeeded.
    bool SaveAllPages();
    bool hasUnsavedWork() const;

    // Before unsaved work would be thrown away: asks when any photo is modified. Yes saves
    // all (a failure is shown in a message box), No discards. True when the caller may go
    // on; false for Cancel and for a failed save, and the work is then kept.
    bool maybeSave();
    // Before the photo table is built anew (another folder, the load and open commands):
    // maybeSave, and on Cancel the folder browser goes back to the work folder, without a
    // new scan. True when the caller may go on.
    bool maybeSaveBeforeReload();
    // The end of work as the window closes: maybeSave, then the photo block and the photo
    // table are emptied. False keeps the window open.
    bool CloseWorkspace();

    // Writes every page again from its data block with the templates of the window, in the
    // folder the browser shows, then loads that folder again. Asks first as maybeSave does.
    void RegenerateAllPages();

signals:
    void pageSaved(int photo);

private:
    // SavePage for an existing photo index: the reason it failed, empty on success.
    QString savePage(int photo);
    // The steps of a save, under one guard; the reason of a failure names the page.
    QString writePageAndReset(int photo);
    void tellFailures(const QString &caption, const QStringList &failures);

    MainWindow &m_window;
    Ask m_ask;
    QStringList m_lastFailures;
};

} // namespace pelorin
