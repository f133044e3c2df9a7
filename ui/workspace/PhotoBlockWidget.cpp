#include "PhotoBlockWidget.h"

#include "IndexError.h"
#include "PhotoBlockCanvas.h"
#include "ThumbnailHandleWidget.h"

namespace pelorin {

PhotoBlockWidget::PhotoBlockWidget(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new PhotoBlockCanvas) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_canvas);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailPressed, this,
            &PhotoBlockWidget::thumbnailPressed);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailDoubleClicked, this,
            &PhotoBlockWidget::thumbnailDoubleClicked);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailDragStarted, this,
            &PhotoBlockWidget::thumbnailDragStarted);
}

void PhotoBlockWidget::appendThumbnail(const QImage &image, const QString &fileName,
                                       QSize pixelSize) {
    m_canvas->append({image, fileName, pixelSize, false});
    m_handles.push_back(nullptr);
}

void PhotoBlockWidget::showMark(int index) {
    checkIndex(index);
    m_canvas->setMarked(index, true);
}

void PhotoBlockWidget::clear() {
    for (ThumbnailHandleWidget *handle : m_handles)
        delete handle;
    m_handles.clear();
    m_canvas->clear();
    m_cacheWriter.cancel();
}

void PhotoBlockWidget::setBadges(std::vector<unsigned> badges) {
    m_canvas->setBadges(std::move(badges));
}

unsigned PhotoBlockWidget::badges(int index) const {
    checkIndex(index);
    return m_canvas->badges(index);
}

int PhotoBlockWidget::count() const {
    return m_canvas->count();
}

bool PhotoBlockWidget::isMarkShown(int index) const {
    return entry(index).marked;
}

QImage PhotoBlockWidget::thumbnail(int index) const {
    return entry(index).image;
}

QString PhotoBlockWidget::fileName(int index) const {
    return entry(index).fileName;
}

QSize PhotoBlockWidget::photoSize(int index) const {
    return entry(index).pixelSize;
}

QRect PhotoBlockWidget::cellGeometry(int index) const {
    checkIndex(index);
    return PhotoBlockCanvas::cellRect(index);
}

QWidget *PhotoBlockWidget::thumbnailWidget(int index) {
    checkIndex(index);
    ThumbnailHandleWidget *&handle = m_handles[size_t(index)];
    if (!handle) {
        handle = new ThumbnailHandleWidget(index, fileName(index), m_canvas);
        handle->setGeometry(PhotoBlockCanvas::imageRect(index));
        connect(handle, &ThumbnailHandleWidget::pressed, this, &PhotoBlockWidget::thumbnailPressed);
        connect(handle, &ThumbnailHandleWidget::doubleClicked, this,
                &PhotoBlockWidget::thumbnailDoubleClicked);
        connect(handle, &ThumbnailHandleWidget::dragStarted, this,
                &PhotoBlockWidget::thumbnailDragStarted);
        handle->show();
    }
    return handle;
}

const PhotoBlockCanvas::Thumbnail &PhotoBlockWidget::entry(int index) const {
    checkIndex(index);
    return m_canvas->thumbnail(index);
}

void PhotoBlockWidget::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw IndexError(QStringLiteral("Фотографии с номером %1 нет среди загруженных "
                                        "(загружено: %2)")
                             .arg(index)
                             .arg(count()));
}

} // namespace pelorin
