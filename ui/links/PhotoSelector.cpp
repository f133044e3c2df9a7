// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoSelector.h"

#include "DecodedPhotoImage.h"
#include "FolderBrowserWidget.h"
#include "IndexError.h"
#include "JpegDecoder.h"
#include "PageNames.h"
#include "WalkDocument.h"

#include <QDir>
#include <QStatusBar>

namespace pelorin {

PhotoSelector::PhotoSelector(WalkDocument &document, const FolderBrowserWidget &browser,
                             QStatusBar &statusBar, Display display, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_browser(browser)
    , m_statusBar(statusBar)
    , m_display(std::move(display)) {}

void PhotoSelector::select(int p) {
    const QImage picture = fullPicture(p);
    m_document.setCurrentPhoto(p);
    m_document.readPageText();
    m_display.show(p, picture);
}

QImage PhotoSelector::fullPicture(int p) {
    const PhotoRecord &record = m_document.record(p);
    if (!m_document.hasPicture(p))
        throw IndexError(
            QStringLiteral("Фотография %1 не загружена в блок фотографий").arg(record.PhotoFile));
    // The block keeps small thumbnails only; the preview needs every pixel.
    DecodedPhoto photo =
        JpegDecoder::decodeFull(QDir(m_document.folder()).filePath(record.PhotoFile));
    if (photo.damaged)
        m_statusBar.showMessage(
            QStringLiteral("Фотография %1 повреждена: показана, насколько её удалось прочитать")
                .arg(record.PhotoFile));
    return decodedPhotoImage(std::move(photo));
}

void PhotoSelector::openPhoto(int index) {
    orNoPhoto([this, index] { select(index); });
}

void PhotoSelector::showCurrentPhoto() {
    orNoPhoto([this] {
        const int p = m_document.currentPhoto();
        m_display.show(p, fullPicture(p));
    });
}

void PhotoSelector::openPhotoByFile(int index) {
    if (index < 0)
        return;
    m_display.showPreview();
    orNoPhoto([this, index] { selectWithRebuild(index); });
}

void PhotoSelector::openPhotoByPage(int index) {
    if (index < 0)
        return;
    m_pageOpenGuard = false;
    m_display.showPreview();
    const QString page = pageBaseName(m_browser.pageFiles().value(index));
    const QStringList photos = m_browser.photoFiles();
    int photo = 0;
    for (; photo < photos.size(); ++photo) {
        if (pageBaseName(photos.at(photo)) == page) {
            m_pageOpenGuard = true;
            break;
        }
    }
    if (!m_pageOpenGuard)
        return;
    orNoPhoto([this, photo] { selectWithRebuild(photo); });
}

template <typename Steps> void PhotoSelector::orNoPhoto(const Steps &steps) {
    try {
        steps();
    } catch (...) {
        // Half a selection would leave one photo current with another photo's text, and
        // Save would write that text over the wrong page.
        m_display.close();
        throw;
    }
}

void PhotoSelector::selectWithRebuild(int photo) {
    try {
        checkListedPhoto(photo);
        select(photo);
        return;
    } catch (const Error &) {
        if (m_document.hasUnsavedWork())
            throw;
    }
    m_display.rebuild(m_browser.shownFolder());
    select(photo);
}

void PhotoSelector::checkListedPhoto(int photo) const {
    const QString listed = m_browser.photoFiles().value(photo);
    if (m_document.folder() != m_browser.shownFolder() ||
        m_document.record(photo).PhotoFile != listed)
        throw IndexError(QStringLiteral("Фотография %1 из папки %2 не загружена")
                             .arg(listed, m_browser.shownFolder()));
}

} // namespace pelorin
