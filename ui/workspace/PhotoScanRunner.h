// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderLoader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QStringList>
#include <memory>

class QStatusBar;

namespace pelorin {

class CachedThumbnailDecoder;
class PhotoBlockWidget;
class ScanCancelButton;

// Shows the loads of a folder loader in the photo block and the status bar: the block is
// emptied when a load starts and gets each thumbnail as it comes, in photo order, and the
// marks of the photos with a page once the document holds them. A photo that cannot be
// decoded takes its place in the block with a picture saying so; a damaged one is shown as
// far as it could be read. Thumbnails come from the desktop's thumbnail cache where it
// holds them; the pictures of photos decoded from their own data go to block's cache writer
// as they come, which writes them once the load has finished. A load that lasts beyond
// ProgressDelay shows "photos done of all" in statusBar (which may be null); at its end statusBar
// names the refused, damaged and skipped photos. With statusBar, an "Отмена" button there (shown
// with the progress) and Esc cancel the load (ScanCancelButton, which asks the loader to cancel):
// the photos not reached by then keep their records and page data but get no thumbnail.
class PhotoScanRunner : public QObject {
    Q_OBJECT
public:
    // How long a scan runs before its progress shows in the status bar.
    static constexpr int ProgressDelay = 500; // milliseconds

    PhotoScanRunner(FolderLoader &loader, PhotoBlockWidget &block, QStatusBar *statusBar,
                    QObject *parent = nullptr);
    ~PhotoScanRunner() override;

    // The status bar text while a scan is under way.
    static QString progressText(int done, int total);
    // The status bar text after a cancelled scan.
    static QString cancelledText(int shown, int total);
    // The status bar text after a scan; empty when every photo was read whole.
    static QString outcomeText(const QStringList &refused, const QStringList &damaged,
                               const QStringList &skipped);
    // What the photo block shows for a photo that could not be opened.
    static QImage refusedPicture();

private:
    void showOutcome(const FolderLoader::Outcome &outcome);

    PhotoBlockWidget &m_block;
    QStatusBar *m_statusBar;
    std::unique_ptr<CachedThumbnailDecoder> m_thumbnails;
    // Only while a load runs.
    std::unique_ptr<ScanCancelButton> m_cancel;
    QElapsedTimer m_clock;
    int m_total = 0;
};

} // namespace pelorin
