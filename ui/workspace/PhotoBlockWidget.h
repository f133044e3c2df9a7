#pragma once

#include "PhotoBlockCanvas.h"
#include "ThumbnailCacheWriter.h"

#include <QImage>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <vector>

namespace pelorin {

class ThumbnailHandleWidget;

// The photo block "ScrollBox1": the thumbnails of the scanned photos, four to a row, in
// photo index order. A thumbnail n is the cell "P<n>" (160 by 120, lowered bevel), its
// mark "S<n>" (a red frame, shown when the photo has a page) and its image "I<n>" (156 by
// 116, drawn stretched, tool tip the file name). Accessors taking an index throw
// IndexError for one outside 0..count()-1.
class PhotoBlockWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit PhotoBlockWidget(QWidget *parent = nullptr);

    // Appends the thumbnail of the next photo; pixelSize is the photo's own size.
    void appendThumbnail(const QImage &image, const QString &fileName, QSize pixelSize);
    void showMark(int index);
    // Removes every thumbnail, and drops the photos still waiting for the cache writer.
    void clear();
    // The badges of the walk check, one bit per kind of finding, by photo index.
    void setBadges(std::vector<unsigned> badges);
    unsigned badges(int index) const;

    int count() const;
    bool isMarkShown(int index) const;
    QImage thumbnail(int index) const;
    QString fileName(int index) const;
    QSize photoSize(int index) const;
    // Cell "P<n>" in the coordinates of widget() (the scrolled content).
    QRect cellGeometry(int index) const;
    // The widget "I<n>" over thumbnail n, a child of widget(); made on the first request
    // and kept until clear().
    QWidget *thumbnailWidget(int index);

    // Stores the thumbnails the scans decode in the desktop's cache while the block lasts.
    ThumbnailCacheWriter &cacheWriter() { return m_cacheWriter; }

signals:
    void thumbnailPressed(int index, Qt::MouseButton button);
    void thumbnailDoubleClicked(int index);
    // The mouse moved with a button held after a press on a thumbnail.
    void thumbnailDragStarted(int index);

private:
    void checkIndex(int index) const;
    const PhotoBlockCanvas::Thumbnail &entry(int index) const;

    PhotoBlockCanvas *m_canvas;
    std::vector<ThumbnailHandleWidget *> m_handles; // by photo index, null until asked for
    ThumbnailCacheWriter m_cacheWriter;
};

} // namespace pelorin
