// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QObject>
#include <functional>

class QStatusBar;

namespace pelorin {

class FolderBrowserWidget;
class WalkDocument;

// Makes a photo the current one: by a double click on its thumbnail, from the photo file
// list or from the page file list. The document gets the photo as current and its page
// text; the photo itself is decoded at full size and handed to the window to show.
class PhotoSelector : public QObject {
    Q_OBJECT
public:
    // What the window does for a selection.
    struct Display {
        // Shows the current photo p with picture: cells, comment, preview, link areas.
        std::function<void(int p, const QImage &picture)> show;
        // Leaves the window with no photo open.
        std::function<void()> close;
        // Scans folder, the one the file lists show, again.
        std::function<void(const QString &folder)> rebuild;
        // Brings the preview back in front of the page browser.
        std::function<void()> showPreview;
    };

    PhotoSelector(WalkDocument &document, const FolderBrowserWidget &browser, QStatusBar &statusBar,
                  Display display, QObject *parent = nullptr);

    // Every selection that fails leaves the window with no photo open. Throws IndexError
    // when the photo has no thumbnail, FileError when its photo or page cannot be read.
    void openPhoto(int index);
    // Shows the document's current photo, its page text as the document holds it, as after a
    // new listing of the folder; throws as openPhoto does.
    void showCurrentPhoto();
    // Selection from the lists: when the first attempt fails, the photo block is built again
    // and the photo shown once more; while any photo holds unsaved changes the first
    // failure is thrown instead, as a rebuild would lose them.
    void openPhotoByFile(int index);
    void openPhotoByPage(int index);

    // Whether the last openPhotoByPage found a photo for its page.
    bool pageOpenGuard() const { return m_pageOpenGuard; }

private:
    // Makes p current and shows it.
    void select(int p);
    // Photo p at full size; throws IndexError when it has no thumbnail, FileError when it
    // cannot be read.
    QImage fullPicture(int p);
    // Runs the steps of a selection; when one fails, the window is left with no photo
    // open and the error goes on to the caller.
    template <typename Steps> void orNoPhoto(const Steps &steps);
    // Selects photo; on failure rebuilds the photo block and selects it once more.
    void selectWithRebuild(int photo);
    // Throws IndexError unless record photo is the photo the file list shows at that position
    // in the folder shown: a list choice must not show another folder's photo.
    void checkListedPhoto(int photo) const;

    WalkDocument &m_document;
    const FolderBrowserWidget &m_browser;
    QStatusBar &m_statusBar;
    Display m_display;
    bool m_pageOpenGuard = false;
};

} // namespace pelorin
