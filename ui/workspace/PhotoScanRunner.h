// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoTable.h"

#include <QImage>
#include <QStringList>

class QStatusBar;

namespace pelorin {

class PhotoBlockWidget;

// Builds the photo block on the window's thread while the photos decode on all cores.
class PhotoScanRunner {
public:
    // How long a scan runs before its progress shows in the status bar.
    static constexpr int ProgressDelay = 500; // milliseconds

    // Empties block and table and fills them from photoFiles of folder in list order
    // (records, pairing with pageFiles and page data as PhotoScanner::scan does), each
    // thumbnail with its mark when its photo has a page. The window keeps repainting; user
    // input waits until the scan ends. Thumbnails come from the desktop's thumbnail cache
    // where it holds them; the pictures of photos decoded from their own data go to block's
    // cache writer as they come. A scan that lasts beyond ProgressDelay shows "photos done of all"
    // in statusBar (which may be null). A photo that cannot be decoded takes its place in block
    // with a picture saying so, and the scan goes on; so does a damaged one, shown as far as it
    // could be read. The scan ends with statusBar naming the refused and damaged photos and
    // skippedFiles (photos the file list could not take), and then, when photos were
    // refused, with the FileError that names them. With statusBar, an "Отмена" button there
    // (shown with the progress) and Esc cancel the scan (ScanCancelButton): the photos not
    // reached by then keep their records and page data but get no thumbnail.
    static void run(const QString &folder, const QStringList &photoFiles,
                    const QStringList &pageFiles, PhotoTable &table, PhotoBlockWidget &block,
                    QStatusBar *statusBar, const QStringList &skippedFiles = {});

    // The status bar text while a scan is under way.
    static QString progressText(int done, int total);
    // The status bar text after a cancelled scan.
    static QString cancelledText(int shown, int total);
    // The status bar text after a scan; empty when every photo was read whole.
    static QString outcomeText(const QStringList &refused, const QStringList &damaged,
                               const QStringList &skipped);
    // What the photo block shows for a photo that could not be opened.
    static QImage refusedPicture();
};

} // namespace pelorin
