#include "PhotoSelector.h"

#include "BrowserPanel.h"
#include "DecodedPhotoImage.h"
#include "DirectionCellWidget.h"
#include "FolderBrowserWidget.h"
#include "FormatError.h"
#include "IndexError.h"
#include "JpegDecoder.h"
#include "MainWindow.h"
#include "PageNames.h"
#include "PageSaver.h"
#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "StretchToggleButton.h"
#include "TextFlag.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QToolButton>

namespace pelorin {

PhotoSelector::PhotoSelector(MainWindow &window)
    : QObject(&window)
    , m_window(window) {}

void PhotoSelector::ShowPhotoLinks(int p) {
    const PhotoTable &table = m_window.photoTable();
    const PhotoRecord &record = table.at(p);
    m_window.commentBox()->setText(record.PhotoComment);
    m_window.commentBox()->setEnabled(isOn(record.ShowComment));
    const PhotoBlockWidget *block = m_window.photoBlock();
    for (int d = 0; d < DirectionCount; ++d) {
        int target = -1;
        try {
            target = table.linkPhotoIndex(p, d);
        } catch (const FormatError &) {
            // A damaged entry names no photo; the link itself still works by its page name.
        }
        if (target >= 0 && target < block->count())
            m_window.hrefCell(d)->setPicture(block->thumbnail(target));
    }
}

void PhotoSelector::ShowPhotoPreview(int p) {
    const PhotoRecord &record = m_window.photoTable().at(p);
    const PhotoBlockWidget *block = m_window.photoBlock();
    const QSize photoSize = block->photoSize(p);
    const QDir folder(m_window.workFolder());
    // The block keeps small thumbnails only; the preview needs every pixel.
    DecodedPhoto photo = JpegDecoder::decodeFull(folder.filePath(record.PhotoFile));
    if (photo.damaged)
        m_window.statusBar()->showMessage(
            QStringLiteral("Фотография %1 повреждена: показана, насколько её удалось прочитать")
                .arg(record.PhotoFile));
    m_window.previewImage()->setPicture(decodedPhotoImage(std::move(photo)));
    m_window.stretchVerticalButton()->setOn(isOn(record.StretchV));
    m_window.stretchHorizontalButton()->setOn(isOn(record.StretchH));
    if (isOn(record.HasPage))
        m_window.pagePane()->setPlainText(
            PageTextFile::readLines(folder.filePath(pageFileName(record.PhotoFile)))
                .join(QLatin1Char('\n')));
    else
        m_window.pagePane()->clear();
    m_window.previewFrame()->resize(photoSize);
    m_window.ArrangePanels();
    m_window.ShowLinkAreas(p);
    m_window.EnableEditCommands();
    m_window.ApplyBorderColor(isOn(record.InvertBorder));
}

void PhotoSelector::ImageListFotoBlockDblClick(int index) {
    orNoPhoto([this, index] {
        m_window.ClearHrefCells();
        PhotoTable &table = m_window.photoTable();
        table.CurrentPhoto = index;
        ShowPhotoLinks(index);
        ShowPhotoPreview(index);
        bringPreviewToFront();
        // The preview image came to the front over the link areas; they go back above it.
        m_window.ShowLinkAreas(index);
        m_window.UpdatePreviewCommand(index);
    });
}

void PhotoSelector::OpenPhotoByFile(int index) {
    if (index < 0)
        return;
    bringPreviewToFront();
    orNoPhoto([this, index] {
        withRebuild(index, [this, index] {
            m_window.ClearHrefCells();
            ShowPhotoLinks(index);
            ShowPhotoPreview(index);
            m_window.UpdatePreviewCommand(index);
        });
    });
    m_window.photoTable().CurrentPhoto = index;
    m_window.EnableEditCommands();
}

void PhotoSelector::OpenPhotoByPage(int index) {
    if (index < 0)
        return;
    m_pageOpenGuard = false;
    bringPreviewToFront();
    const FolderBrowserWidget *browser = m_window.folderBrowser();
    const QString page = pageBaseName(browser->pageFiles().value(index));
    const QStringList photos = browser->photoFiles();
    int photo = 0;
    for (; photo < photos.size(); ++photo) {
        if (pageBaseName(photos.at(photo)) == page) {
            m_pageOpenGuard = true;
            break;
        }
    }
    if (!m_pageOpenGuard)
        return;
    orNoPhoto([this, photo] {
        withRebuild(photo, [this, photo] {
            m_window.ClearHrefCells();
            ShowPhotoLinks(photo);
            ShowPhotoPreview(photo);
        });
    });
    m_window.photoTable().CurrentPhoto = photo;
    m_window.UpdatePreviewCommand(photo);
    m_window.EnableEditCommands();
}

void PhotoSelector::bringPreviewToFront() {
    m_window.previewImage()->raise();
    m_window.previewImage()->show();
    m_window.browserPanel()->hide();
}

template <typename Steps> void PhotoSelector::orNoPhoto(const Steps &steps) {
    try {
        steps();
    } catch (...) {
        // Half a selection would leave one photo current with another photo's text, and
        // Save would write that text over the wrong page.
        m_window.closePhoto();
        throw;
    }
}

template <typename Attempt> void PhotoSelector::withRebuild(int photo, const Attempt &attempt) {
    try {
        checkListedPhoto(photo);
        attempt();
        return;
    } catch (const Error &) {
        if (m_window.pageSaver()->hasUnsavedWork())
            throw;
    }
    m_window.BuildPhotoBlock();
    attempt();
}

void PhotoSelector::checkListedPhoto(int photo) const {
    const FolderBrowserWidget *browser = m_window.folderBrowser();
    const QString listed = browser->photoFiles().value(photo);
    if (m_window.workFolder() != browser->currentFolder() ||
        m_window.photoTable().at(photo).PhotoFile != listed)
        throw IndexError(QStringLiteral("Фотография %1 из папки %2 не загружена")
                             .arg(listed, browser->currentFolder()));
}

} // namespace pelorin
