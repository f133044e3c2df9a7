// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QStatusBar;
class QTimer;

namespace pelorin {

class FolderLoader;
class FolderWatcher;
class PhotoBlockWidget;
class WalkDocument;
struct FolderChanges;

// Lists the work folder again (the load command) keeping what is not saved: the edits of the
// photos still there and the open photo with its page text (UnsavedEdits); the photo block
// stays scrolled where it was, with the same thumbnail focused and the same photos chosen,
// found by name. The status bar says which photos appeared and went, whose edits were lost
// with their photos, and whether the open photo had to be closed. The history of edits is kept, its
// steps finding their photos by name (WalkDocument::resumeHistory), unless one is gone or was read
// again changed; then it is emptied and the status bar says so. Photos that another
// program adds, removes or replaces are listed the same way by themselves: once the folder has been
// quiet for QuietTime, and never while a modal dialog, a menu, a drag or a scan is under way or the
// user is typing (then once it has ended), so that a file manager copying many photos causes one
// new listing. The text box being typed into keeps its cursor over a new listing. A folder
// that cannot be listed at the moment is not listed: the status bar says so, nothing is
// dropped, and the listing is tried again after QuietTime until it can be made; a folder
// put in the place of the one read is not listed at all.
class FolderRelister : public QObject {
    Q_OBJECT
public:
    static constexpr int QuietTime = 1000; // milliseconds

    // What the window does for a new listing.
    struct Window {
        // Scans the work folder into the document and the photo block, no photo open;
        // returns what could not be loaded, empty when everything was.
        std::function<QString()> reload;
        // Shows the document's current photo as it stands.
        std::function<void()> showCurrentPhoto;
    };

    FolderRelister(WalkDocument &document, PhotoBlockWidget &block, FolderWatcher &watcher,
                   const FolderLoader &loader, QStatusBar &statusBar, Window window,
                   QObject *parent = nullptr);

    // Lists the work folder again now. Returns what could not be loaded, as reload does.
    QString relist();
    // A new listing waits to be made by itself.
    bool isPending() const;
    // Makes the waiting listing now, unless the user is in the middle of something;
    // returns whether it was made.
    bool relistIfFree();
    // A modal dialog, a menu, a drag or a scan is under way, or a key was pressed within
    // QuietTime: a new listing would pull the photos from under it, or drop the keys typed
    // while it scans.
    bool userIsBusy() const;

    // The status bar text after a new listing: photos before and after, by file name.
    // historyDropped: there were edits to undo.
    static QString relistedText(const QStringList &before, const QStringList &after,
                                const QStringList &lostEdits, const QString &closedPhoto,
                                bool historyDropped);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // A listing made by itself, after another program changed the photos.
    void relistedByItself();

private:
    // Where the photo block was, by file name.
    struct BlockPlace {
        QString focused;
        QStringList chosen;
        int scrolled = 0;
    };

    // Where the text box with the keyboard focus was being typed into.
    struct TypingPlace {
        QPointer<QWidget> box;
        int anchor = 0;
        int position = 0;
        int scrolled = 0;
    };

    void noteChanges(const FolderChanges &changes);
    static TypingPlace typingPlace();
    // Puts the cursor back where it was, if the box still holds the focus.
    static void putTypingPlace(const TypingPlace &place);
    // files: the photos of the listing, by index.
    BlockPlace blockPlace(const QStringList &files) const;
    void putBlockPlace(const BlockPlace &place, const QStringList &files);

    WalkDocument &m_document;
    PhotoBlockWidget &m_block;
    FolderWatcher &m_watcher;
    const FolderLoader &m_loader;
    QStatusBar &m_statusBar;
    Window m_window;
    QTimer *m_quiet;
    QElapsedTimer m_sinceKey; // since the last key pressed
};

} // namespace pelorin
