// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "PhotoBlockCanvas.h"
#include "ThumbnailCacheWriter.h"

#include <QImage>
#include <QScrollArea>
#include <QSize>
#include <QString>
#include <vector>

namespace pelorin {

class ThumbnailHandleWidget;

// The photo block "ScrollBox1": the thumbnails of the scanned photos, as many to a row as
// its width holds, in photo index order. A thumbnail n is the cell "P<n>" (160 by 136,
// lowered bevel), its mark "S<n>" (a red frame, shown when the photo has a page), its image
// "I<n>" (156 by 116, the photo with its proportions, tool tip the file name), its name
// below, and an orange star while its changes are not saved. Accessors taking an index
// throw IndexError for one outside 0..count()-1.
// The keyboard works on a focused thumbnail, framed while the block has the focus: the
// arrows, Home and End move it, Enter opens its photo as a double click does, and the digits
// 1..9 link it in the numeric keypad's layout (7 8 9 / 4 5 6 / 1 2 3, 5 forward).
// Several photos are chosen together, for the commands that work on a group: a click with
// Ctrl or Space adds a thumbnail or takes it away, a click with Shift adds the run from the
// thumbnail chosen last, Esc lets all go. The block asks for a choice (selectionRequested)
// and shows the one it is given (setSelectedPhotos).
class PhotoBlockWidget : public QScrollArea {
    Q_OBJECT
public:
    explicit PhotoBlockWidget(QWidget *parent = nullptr);

    // Appends the thumbnail of the next photo; pixelSize is the photo's own size, invalid
    // for a photo without a picture of its own (image is then a stand-in, kept as given).
    void appendThumbnail(const QImage &image, const QString &fileName, QSize pixelSize);
    // The same from the scan's thumbnail: its compressed picture stored as it is when it has
    // one (nothing is decoded or compressed here), its pixels otherwise.
    void appendThumbnail(const DecodedPhoto &thumbnail, const QString &fileName);
    void showMark(int index);
    // The mark follows the page: shown while the photo has one.
    void setMarkShown(int index, bool shown);
    void setUnsaved(int index, bool unsaved);
    bool isUnsavedShown(int index) const;
    // The name under a thumbnail, shortened in the middle to the cell's width.
    QString shownName(int index) const;
    int columns() const;
    // Removes every thumbnail, and drops the photos still waiting for the cache writer.
    void clear();
    // The badges of the walk check, one bit per kind of finding, by photo index.
    void setBadges(std::vector<unsigned> badges);
    void setSelectedPhotos(std::vector<int> photos);
    const std::vector<int> &selectedPhotos() const;
    unsigned badges(int index) const;

    int count() const;
    bool isMarkShown(int index) const;
    // The picture of thumbnail index, decoded anew unless the block holds it for painting:
    // callers keep the copy they need. A caller that shows it smaller gives atLeast, the
    // size it needs each way, and may get a smaller picture, decoded quicker.
    QImage thumbnail(int index, QSize atLeast = {}) const;
    // Thumbnail index as the block keeps it, its picture compressed: for a view that
    // decodes only what it shows.
    const PhotoBlockCanvas::Thumbnail &entry(int index) const;
    QString fileName(int index) const;
    QSize photoSize(int index) const;
    // Cell "P<n>" in the coordinates of widget() (the scrolled content).
    QRect cellGeometry(int index) const;
    // The widget "I<n>" over thumbnail n, a child of widget(); made on the first request
    // and kept until clear().
    QWidget *thumbnailWidget(int index);

    // The thumbnail the keys act on: 0 once a thumbnail is appended, -1 while there is none.
    int focusedIndex() const;
    // Moves the focus frame and scrolls the thumbnail into view.
    void setFocusedIndex(int index);

    // Stores the thumbnails the scans decode in the desktop's cache while the block lasts.
    ThumbnailCacheWriter &cacheWriter() { return m_cacheWriter; }

signals:
    void thumbnailPressed(int index, Qt::MouseButton button);
    void thumbnailDoubleClicked(int index);
    // The mouse moved with a button held after a press on a thumbnail.
    void thumbnailDragStarted(int index);
    // A digit key asks to link the focused thumbnail in a Direction.
    void linkKeyPressed(int thumbnail, int direction);
    // The user chose these photos, by index in ascending order.
    void selectionRequested(std::vector<int> photos);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Where a movement key takes the focused thumbnail, or -1 for any other key.
    int movedIndex(int key) const;
    // Asks for the choice with index added or taken away, or with the run from the anchor.
    void chooseThumbnail(int index, bool run);
    void checkIndex(int index) const;

    PhotoBlockCanvas *m_canvas;
    std::vector<ThumbnailHandleWidget *> m_handles; // by photo index, null until asked for
    ThumbnailCacheWriter m_cacheWriter;
    int m_selectionAnchor = -1; // the thumbnail chosen last, where a run starts
};

} // namespace pelorin
