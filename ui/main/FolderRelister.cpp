// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderRelister.h"

#include "ControlDrag.h"
#include "Error.h"
#include "FileError.h"
#include "FolderChanges.h"
#include "FolderListing.h"
#include "FolderLoader.h"
#include "FolderWatcher.h"
#include "PhotoBlockWidget.h"
#include "RussianPlural.h"
#include "UnsavedEdits.h"
#include "WalkDocument.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QStatusBar>
#include <QTextCursor>
#include <QTimer>
#include <QUndoStack>

namespace pelorin {

namespace {

QStringList photoFiles(const PhotoTable &table) {
    QStringList files;
    for (int i = 0; i < table.count(); ++i)
        files << table.at(i).PhotoFile;
    return files;
}

QStringList missingFrom(const QStringList &files, const QStringList &others) {
    const QSet<QString> found(others.cbegin(), others.cend());
    QStringList missing;
    for (const QString &file : files) {
        if (!found.contains(file))
            missing << file;
    }
    return missing;
}

} // namespace

FolderRelister::FolderRelister(WalkDocument &document, PhotoBlockWidget &block,
                               FolderWatcher &watcher, const FolderLoader &loader,
                               QStatusBar &statusBar, Window window, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_block(block)
    , m_watcher(watcher)
    , m_loader(loader)
    , m_statusBar(statusBar)
    , m_window(std::move(window))
    , m_quiet(new QTimer(this)) {
    m_quiet->setSingleShot(true);
    m_quiet->setInterval(QuietTime);
    connect(m_quiet, &QTimer::timeout, this, &FolderRelister::relistIfFree);
    connect(&watcher, &FolderWatcher::folderChanged, this, &FolderRelister::noteChanges);
    connect(&watcher, &FolderWatcher::listingFailed, this, [this](const QString &message) {
        m_statusBar.showMessage(
            QStringLiteral("%1. Ничего не потеряно: папка будет прочитана снова, когда станет "
                           "доступна")
                .arg(message));
    });
    // Whatever a load reads is the folder as it is then.
    connect(&loader, &FolderLoader::started, m_quiet, &QTimer::stop);
    qApp->installEventFilter(this);
}

bool FolderRelister::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress)
        m_sinceKey.start();
    return QObject::eventFilter(watched, event);
}

void FolderRelister::noteChanges(const FolderChanges &changes) {
    if (changes.photosChanged() && !m_document.folder().isEmpty())
        m_quiet->start();
}

bool FolderRelister::isPending() const {
    return m_quiet->isActive();
}

bool FolderRelister::userIsBusy() const {
    // A held button may be a drag about to start from a thumbnail whose place would change.
    return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
           ControlDrag::isRunning() || m_loader.isLoading() ||
           QApplication::mouseButtons() != Qt::NoButton ||
           (m_sinceKey.isValid() && m_sinceKey.elapsed() < QuietTime);
}

bool FolderRelister::relistIfFree() {
    if (userIsBusy()) {
        m_quiet->start();
        return false;
    }
    // A photo still being copied shows as a change once more, and the wait begins again.
    m_quiet->stop();
    m_watcher.look();
    if (m_quiet->isActive())
        return false;
    try {
        // The photos that could not be loaded are named in the status bar by the scan; a
        // listing the user did not ask for opens no message box.
        relist();
    } catch (const Error &error) {
        m_statusBar.showMessage(error.message());
    }
    emit relistedByItself();
    return true;
}

QString FolderRelister::relist() {
    m_quiet->stop();
    const QString folder = m_document.folder();
    if (folder.isEmpty())
        return QString();
    // A folder that cannot be listed now would list as empty, every photo gone with its
    // edits: the work stays as it is, and the listing is tried again. A folder put in the
    // place of the one read is another folder: the edits are not carried into it.
    const auto keepWork = [this](const QString &reason) {
        const QString text =
            QStringLiteral("%1. Папка не перечитана, правки в окне сохранены").arg(reason);
        m_statusBar.showMessage(text);
        return text;
    };
    if (const PageSaveChecker::Outcome replaced = m_document.saveChecker().checkFolder();
        replaced.refuses())
        return keepWork(replaced.message);
    try {
        FolderListing::checkReadable(folder);
    } catch (const FileError &error) {
        m_quiet->start();
        return keepWork(error.message());
    }
    const QStringList before = photoFiles(m_document.table());
    const BlockPlace place = blockPlace(before);
    const TypingPlace typing = typingPlace();
    const UnsavedEdits edits = UnsavedEdits::take(m_document);
    m_document.keepHistory();
    UnsavedEdits::Restored restored;
    bool historyDropped = false;
    QString failure;
    {
        // Also when the scan stops short.
        const auto keepEdits = qScopeGuard([&] {
            restored = edits.restore(m_document);
            historyDropped = m_document.resumeHistory();
        });
        failure = m_window.reload();
    }
    const QStringList after = photoFiles(m_document.table());
    QStringList said{
        relistedText(before, after, restored.lostEdits, restored.closedPhoto, historyDropped)};
    // What the scan told of photos it could not read whole.
    if (const QString scan = m_statusBar.currentMessage(); !scan.isEmpty())
        said << scan;
    if (!restored.failure.isEmpty())
        said << restored.failure;
    if (m_document.currentPhoto() >= 0) {
        try {
            m_window.showCurrentPhoto();
        } catch (const Error &error) {
            said << error.message();
        }
    }
    m_statusBar.showMessage(said.join(QStringLiteral(". ")));

    putBlockPlace(place, after);
    putTypingPlace(typing);
    return failure;
}

FolderRelister::TypingPlace FolderRelister::typingPlace() {
    TypingPlace place;
    QWidget *focused = QApplication::focusWidget();
    if (const auto *pane = qobject_cast<QPlainTextEdit *>(focused)) {
        place.box = focused;
        place.anchor = pane->textCursor().anchor();
        place.position = pane->textCursor().position();
        place.scrolled = pane->verticalScrollBar()->value();
    } else if (const auto *line = qobject_cast<QLineEdit *>(focused)) {
        place.box = focused;
        place.position = line->cursorPosition();
    }
    return place;
}

void FolderRelister::putTypingPlace(const TypingPlace &place) {
    if (!place.box || QApplication::focusWidget() != place.box)
        return;
    if (auto *pane = qobject_cast<QPlainTextEdit *>(place.box)) {
        // The text may have been read again, shorter.
        const int end = pane->document()->characterCount() - 1;
        QTextCursor cursor = pane->textCursor();
        cursor.setPosition(qMin(place.anchor, end));
        cursor.setPosition(qMin(place.position, end), QTextCursor::KeepAnchor);
        pane->setTextCursor(cursor);
        pane->verticalScrollBar()->setValue(place.scrolled);
    } else if (auto *line = qobject_cast<QLineEdit *>(place.box)) {
        line->setCursorPosition(place.position);
    }
}

FolderRelister::BlockPlace FolderRelister::blockPlace(const QStringList &files) const {
    BlockPlace place;
    place.focused = files.value(m_block.focusedIndex());
    for (const int photo : m_document.selectedPhotos())
        place.chosen << files.value(photo);
    place.scrolled = m_block.verticalScrollBar()->value();
    return place;
}

void FolderRelister::putBlockPlace(const BlockPlace &place, const QStringList &files) {
    QHash<QString, int> photoByFile;
    for (int i = 0; i < files.size(); ++i)
        photoByFile.insert(files.at(i), i);
    if (const int photo = photoByFile.value(place.focused, -1);
        photo >= 0 && photo < m_block.count())
        m_block.setFocusedIndex(photo);
    std::vector<int> chosen;
    for (const QString &file : place.chosen) {
        if (const int photo = photoByFile.value(file, -1); photo >= 0)
            chosen.push_back(photo);
    }
    m_document.setSelectedPhotos(std::move(chosen));
    m_block.verticalScrollBar()->setValue(place.scrolled);
}

QString FolderRelister::relistedText(const QStringList &before, const QStringList &after,
                                     const QStringList &lostEdits, const QString &closedPhoto,
                                     bool historyDropped) {
    const QString comma = QStringLiteral(", ");
    QStringList photos;
    if (const QStringList added = missingFrom(after, before); !added.isEmpty())
        photos << RussianPlural::form(added.size(), QStringLiteral("появился %1"),
                                      QStringLiteral("появились %1"),
                                      QStringLiteral("появились %1"))
                      .arg(added.join(comma));
    if (const QStringList removed = missingFrom(before, after); !removed.isEmpty())
        photos << RussianPlural::form(removed.size(), QStringLiteral("удалён %1"),
                                      QStringLiteral("удалены %1"), QStringLiteral("удалены %1"))
                      .arg(removed.join(comma));
    QStringList parts{
        photos.isEmpty()
            ? QStringLiteral("Папка перечитана")
            : QStringLiteral("Папка перечитана: %1").arg(photos.join(QStringLiteral("; ")))};
    if (!lostEdits.isEmpty())
        parts << RussianPlural::form(
                     lostEdits.size(),
                     QStringLiteral("Несохранённые правки пропали вместе с фотографией: %1"),
                     QStringLiteral("Несохранённые правки пропали вместе с фотографиями: %1"),
                     QStringLiteral("Несохранённые правки пропали вместе с фотографиями: %1"))
                     .arg(lostEdits.join(comma));
    if (!closedPhoto.isEmpty())
        parts << (after.contains(closedPhoto)
                      ? QStringLiteral("Открытая фотография %1 закрыта: её не удалось загрузить")
                      : QStringLiteral("Открытая фотография %1 закрыта: её больше нет в папке"))
                     .arg(closedPhoto);
    if (historyDropped)
        parts << WalkDocument::historyDroppedText();
    return parts.join(QStringLiteral(". "));
}

} // namespace pelorin
