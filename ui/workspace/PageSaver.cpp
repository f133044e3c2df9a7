#include "PageSaver.h"

#include "Error.h"
#include "FileError.h"
#include "FolderBrowserWidget.h"
#include "MainWindow.h"
#include "PageNames.h"
#include "PageRegenerator.h"
#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "TextFlag.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStatusBar>

namespace pelorin {

PageSaver::PageSaver(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_ask([this] { return askToSave(); }) {}

QMessageBox::StandardButton PageSaver::askToSave() {
    QMessageBox box(QMessageBox::Question, QuestionCaption, QuestionText,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, &m_window);
    box.setDefaultButton(QMessageBox::Yes);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

bool PageSaver::SavePage(int photo) {
    if (photo < 0)
        return false;
    const QString failure = savePage(photo);
    if (failure.isEmpty())
        m_window.statusBar()->showMessage(
            QStringLiteral("Сохранено: %1")
                .arg(pageFileName(m_window.photoTable().at(photo).PhotoFile)));
    return failure.isEmpty();
}

QString PageSaver::savePage(int photo) {
    const QString failure = writePageAndReset(photo);
    if (failure.isEmpty())
        emit pageSaved(photo);
    else
        m_window.statusBar()->showMessage(failure);
    return failure;
}

QString PageSaver::writePageAndReset(int photo) {
    PhotoTable &table = m_window.photoTable();
    QString page;
    try {
        PhotoRecord &record = table.at(photo);
        page = pageFileName(record.PhotoFile);
        if (m_window.workFolder().isEmpty())
            throw FileError(QStringLiteral("не загружена ни одна папка"));
        // A page pane that was never filled would give an empty page: it is generated.
        if (isOn(record.Modified) || m_window.pagePane()->document()->isEmpty())
            m_window.GeneratePage(photo);
        PageTextFile::writeLines(QDir(m_window.workFolder()).filePath(page),
                                 PageTextFile::splitLines(m_window.pagePane()->toPlainText()));

        m_window.folderBrowser()->rereadPages();
        // A record whose photo could not be decoded has no thumbnail, so no mark.
        PhotoBlockWidget *block = m_window.photoBlock();
        if (photo < block->count())
            block->showMark(photo);
        record.Modified = flagText(false);
        record.HasPage = flagText(true);
        m_window.closePhoto();
    } catch (const Error &error) {
        if (page.isNull())
            return QStringLiteral("Страница не сохранена: %1").arg(error.message());
        return QStringLiteral("Страница %1 не сохранена: %2").arg(page, error.message());
    }
    return QString();
}

bool PageSaver::SaveAllPages() {
    m_lastFailures.clear();
    const PhotoTable &table = m_window.photoTable();
    int saved = 0;
    // Every record counts, also when the photo list has changed length since the last load.
    for (int i = 0; i < table.count(); ++i) {
        if (isOn(table.at(i).Modified)) {
            const QString failure = savePage(i);
            if (failure.isEmpty())
                ++saved;
            else
                m_lastFailures << failure;
        }
    }
    if (m_lastFailures.isEmpty())
        m_window.statusBar()->showMessage(QStringLiteral("Сохранено страниц: %1").arg(saved));
    else
        m_window.statusBar()->showMessage(QStringLiteral("Сохранено страниц: %1. %2")
                                              .arg(saved)
                                              .arg(m_lastFailures.join(QLatin1Char(' '))));
    return m_lastFailures.isEmpty();
}

bool PageSaver::hasUnsavedWork() const {
    // Before any folder is loaded there is nowhere to save to, so nothing to lose.
    if (m_window.workFolder().isEmpty())
        return false;
    const PhotoTable &table = m_window.photoTable();
    for (int i = 0; i < table.count(); ++i) {
        if (isOn(table.at(i).Modified))
            return true;
    }
    return false;
}

bool PageSaver::maybeSave() {
    if (!hasUnsavedWork())
        return true;
    switch (m_ask()) {
    case QMessageBox::Yes:
        if (SaveAllPages())
            return true;
        tellFailures(QStringLiteral("Работа не сохранена"), m_lastFailures);
        return false;
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}

bool PageSaver::maybeSaveBeforeReload() {
    if (maybeSave())
        return true;
    const QString workFolder = m_window.workFolder();
    if (!workFolder.isEmpty()) {
        // The browser has already moved; it goes back without reporting a change of folder.
        const QSignalBlocker quiet(m_window.folderBrowser());
        m_window.folderBrowser()->setFolder(workFolder);
    }
    return false;
}

bool PageSaver::CloseWorkspace() {
    if (!maybeSave())
        return false;
    m_window.ClearWorkspace();
    return true;
}

void PageSaver::RegenerateAllPages() {
    if (!maybeSave())
        return;
    QStringList failures;
    int written = 0;
    try {
        const PageRegenerator::Result result = PageRegenerator::regenerate(
            m_window.folderBrowser()->currentFolder(),
            PageTextFile::splitLines(m_window.headTemplatePane()->toPlainText()),
            PageTextFile::splitLines(m_window.tailTemplatePane()->toPlainText()));
        written = result.writtenPages.size();
        for (const PageRegenerator::Failure &failure : result.failures)
            failures << QStringLiteral("%1: %2").arg(failure.fileName, failure.message);
    } catch (const Error &error) {
        failures << error.message();
    }
    const QString summary =
        QStringLiteral("Пересоздано страниц: %1, ошибок: %2").arg(written).arg(failures.size());
    // The window shows what is on disk now; a photo that cannot be loaded is told with the rest.
    try {
        m_window.ReloadFolder();
    } catch (const Error &error) {
        failures << error.message();
    }
    m_window.statusBar()->showMessage(summary);
    if (!failures.isEmpty())
        tellFailures(QStringLiteral("Не все страницы пересозданы"), failures);
}

void PageSaver::tellFailures(const QString &caption, const QStringList &failures) {
    // Shown without waiting for it: the caller has already kept the work.
    auto *box = new QMessageBox(QMessageBox::Warning, caption, failures.join(QLatin1Char('\n')),
                                QMessageBox::Ok, &m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace pelorin
