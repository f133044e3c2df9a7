// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoBlockWidget.h"

#include "DecodedPhotoImage.h"
#include "IndexError.h"
#include "PhotoBlockCanvas.h"
#include "ThumbnailHandleWidget.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace pelorin {

// The canvas gets no parent here; setWidget gives it to the scroll area.
PhotoBlockWidget::PhotoBlockWidget(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new PhotoBlockCanvas) {
    setObjectName(QStringLiteral("ScrollBox1"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_canvas);
    // StrongFocus lets the block take the keyboard by click or Tab, so keyPressEvent sees the
    // arrows and digits.
    setFocusPolicy(Qt::StrongFocus);
    // A press moves the focus before anyone else hears of it; the block does not scroll
    // under a mouse that may be starting a drag.
    connect(this, &PhotoBlockWidget::thumbnailPressed, m_canvas,
            &PhotoBlockCanvas::setFocusedIndex);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailPressed, this,
            &PhotoBlockWidget::thumbnailPressed);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailDoubleClicked, this,
            &PhotoBlockWidget::thumbnailDoubleClicked);
    connect(m_canvas, &PhotoBlockCanvas::thumbnailDragStarted, this,
            &PhotoBlockWidget::thumbnailDragStarted);
    // Ctrl or Shift click moves the focus and changes the choice; only Shift makes it a run.
    connect(m_canvas, &PhotoBlockCanvas::thumbnailSelectClicked, this,
            [this](int index, Qt::KeyboardModifiers modifiers) {
                m_canvas->setFocusedIndex(index);
                chooseThumbnail(index, modifiers & Qt::ShiftModifier);
            });
}

void PhotoBlockWidget::setSelectedPhotos(std::vector<int> photos) {
    m_canvas->setSelected(std::move(photos));
}

const std::vector<int> &PhotoBlockWidget::selectedPhotos() const {
    return m_canvas->selected();
}

void PhotoBlockWidget::chooseThumbnail(int index, bool run) {
    // A copy of the current selection. The result is only requested through selectionRequested,
    // and whoever answers sets it back with setSelectedPhotos.
    std::vector<int> chosen = selectedPhotos();
    // A run adds every index from the anchor to index to what is chosen. For example, anchor 2 and
    // index 5 add 2, 3, 4 and 5. An anchor that is unset or past the end falls back to toggling.
    if (run && m_selectionAnchor >= 0 && m_selectionAnchor < count()) {
        for (int n = std::min(index, m_selectionAnchor); n <= std::max(index, m_selectionAnchor);
             ++n)
            chosen.push_back(n);
    } else if (m_canvas->isSelected(index)) {
        std::erase(chosen, index);
    } else {
        chosen.push_back(index);
    }
    // The anchor follows every choice, including a toggle off.
    m_selectionAnchor = index;
    // Sorted and deduplicated: runs may repeat indexes already chosen, and isSelected's binary
    // search needs ascending order.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    emit selectionRequested(chosen);
}

void PhotoBlockWidget::appendThumbnail(const QImage &image, const QString &fileName,
                                       QSize pixelSize) {
    m_canvas->append(image, fileName, pixelSize);
    // m_handles runs parallel to the thumbnails, one empty slot each until thumbnailWidget fills
    // it.
    m_handles.push_back(nullptr);
}

void PhotoBlockWidget::appendThumbnail(const DecodedPhoto &thumbnail, const QString &fileName) {
    if (thumbnail.compressed.isEmpty()) {
        // Without compressed bytes the decoded image goes through the other overload, which
        // compresses it when the pixel size is valid.
        appendThumbnail(decodedPhotoImage(DecodedPhoto(thumbnail)), fileName, thumbnail.pixelSize);
        return;
    }
    m_canvas->appendCompressed(thumbnail.compressed, thumbnail.imageSize, fileName,
                               thumbnail.pixelSize);
    m_handles.push_back(nullptr);
}

void PhotoBlockWidget::showMark(int index) {
    // checkIndex throws IndexError for an index outside the loaded photos; the canvas itself does
    // not check.
    checkIndex(index);
    m_canvas->setMarked(index, true);
}

void PhotoBlockWidget::setMarkShown(int index, bool shown) {
    checkIndex(index);
    m_canvas->setMarked(index, shown);
}

void PhotoBlockWidget::setUnsaved(int index, bool unsaved) {
    checkIndex(index);
    m_canvas->setUnsaved(index, unsaved);
}

bool PhotoBlockWidget::isUnsavedShown(int index) const {
    return entry(index).unsaved;
}

QString PhotoBlockWidget::shownName(int index) const {
    checkIndex(index);
    return m_canvas->shownName(index);
}

int PhotoBlockWidget::columns() const {
    return m_canvas->columns();
}

void PhotoBlockWidget::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    // From the room without scroll bars, less the vertical bar when the rows would need it:
    // the count does not swing as the bar comes and goes.
    const QSize room = maximumViewportSize();
    const auto fitting = [](int width) {
        return std::max(1, width / PhotoBlockCanvas::CellWidth);
    };
    // For example, a 645-wide room fits 4 columns. If those rows overflow the height and the bar
    // is 17 wide, 628 remains and 3 columns are used.
    int columns = fitting(room.width());
    const int rows = (count() + columns - 1) / columns;
    if (rows * PhotoBlockCanvas::CellHeight > room.height())
        columns = fitting(room.width() - verticalScrollBar()->sizeHint().width());
    // Nothing moves unless the column count changes.
    if (columns == m_canvas->columns())
        return;
    m_canvas->setColumns(columns);
    // Handles sit over image rectangles, which move with the new column count.
    for (size_t i = 0; i < m_handles.size(); ++i)
        if (m_handles[i])
            m_handles[i]->setGeometry(m_canvas->imageRect(int(i)));
}

void PhotoBlockWidget::clear() {
    // The handles are children of the canvas; they are deleted here because clear empties their
    // slots.
    for (ThumbnailHandleWidget *handle : m_handles)
        delete handle;
    m_handles.clear();
    m_canvas->clear();
    m_selectionAnchor = -1;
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

QImage PhotoBlockWidget::thumbnail(int index, QSize atLeast) const {
    checkIndex(index);
    return m_canvas->picture(index, atLeast);
}

QString PhotoBlockWidget::fileName(int index) const {
    return entry(index).fileName;
}

QSize PhotoBlockWidget::photoSize(int index) const {
    return entry(index).pixelSize;
}

QRect PhotoBlockWidget::cellGeometry(int index) const {
    checkIndex(index);
    return m_canvas->cellRect(index);
}

QWidget *PhotoBlockWidget::thumbnailWidget(int index) {
    checkIndex(index);
    // A handle is made on first request over the image and lives until clear; later calls return
    // the same one. Its signals are forwarded like the canvas's own.
    ThumbnailHandleWidget *&handle = m_handles[size_t(index)];
    if (!handle) {
        handle = new ThumbnailHandleWidget(index, fileName(index), m_canvas);
        handle->setGeometry(m_canvas->imageRect(index));
        connect(handle, &ThumbnailHandleWidget::pressed, this, &PhotoBlockWidget::thumbnailPressed);
        connect(handle, &ThumbnailHandleWidget::doubleClicked, this,
                &PhotoBlockWidget::thumbnailDoubleClicked);
        connect(handle, &ThumbnailHandleWidget::dragStarted, this,
                &PhotoBlockWidget::thumbnailDragStarted);
        handle->show();
    }
    return handle;
}

int PhotoBlockWidget::focusedIndex() const {
    return m_canvas->focusedIndex();
}

void PhotoBlockWidget::setFocusedIndex(int index) {
    checkIndex(index);
    m_canvas->setFocusedIndex(index);
    // Half the cell each way from its middle: the whole cell (QRect::center() would lie a
    // pixel short of the middle and leave the last row cut by one).
    const QRect cell = m_canvas->cellRect(index);
    const int halfWidth = cell.width() / 2, halfHeight = cell.height() / 2;
    // For a 160×136 cell this asks for the point (x+80, y+68) with margins of 80 and 68.
    ensureVisible(cell.x() + halfWidth, cell.y() + halfHeight, halfWidth, halfHeight);
}

int PhotoBlockWidget::movedIndex(int key) const {
    const int index = focusedIndex();
    const int last = count() - 1;
    const int Row = m_canvas->columns();
    // -1 tells keyPressEvent that the key does not move the focus. Up in the first row and Down in
    // the last row stay put.
    switch (key) {
    case Qt::Key_Left:
        return std::max(index - 1, 0);
    case Qt::Key_Right:
        return std::min(index + 1, last);
    case Qt::Key_Up:
        return index >= Row ? index - Row : index;
    case Qt::Key_Down:
        // Into a shorter last row the frame goes to its last thumbnail.
        return index / Row < last / Row ? std::min(index + Row, last) : index;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    default:
        return -1;
    }
}

void PhotoBlockWidget::keyPressEvent(QKeyEvent *event) {
    const int index = focusedIndex();
    const int key = event->key();
    const bool digit = key >= Qt::Key_1 && key <= Qt::Key_9;
    // Keys with Ctrl or Alt belong to the menus, and with Shift to the scroll area, but for
    // the digits: some layouts (AZERTY) put them on Shift.
    const Qt::KeyboardModifiers ignored =
        digit ? Qt::KeypadModifier | Qt::ShiftModifier : Qt::KeypadModifier;
    // With no focused thumbnail, that is an empty block, every key goes to the scroll area.
    if (index < 0 || (event->modifiers() & ~ignored) != Qt::NoModifier) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    if (const int moved = movedIndex(key); moved >= 0) {
        setFocusedIndex(moved);
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return and Enter act as a double click on the focused thumbnail.
        emit thumbnailDoubleClicked(index);
    } else if (key == Qt::Key_Space) {
        // Space toggles the focused thumbnail without a run.
        chooseThumbnail(index, false);
    } else if (key == Qt::Key_Escape && !selectedPhotos().empty()) {
        // Escape asks for an empty selection only when one exists; otherwise it falls to the
        // scroll area.
        emit selectionRequested({});
    } else if (digit) {
        // The keypad's rows run from 7 8 9 at the top down to 1 2 3.
        const int digit = key - Qt::Key_0;
        // For example, 7 gives row 0 and column 0, so 0; 5 gives 4; 3 gives row 2 and column 2, so
        // 8.
        const int row = (9 - digit) / 3;
        const int column = (digit - 1) % 3;
        emit linkKeyPressed(index, row * 3 + column);
    } else {
        QScrollArea::keyPressEvent(event);
    }
}

void PhotoBlockWidget::focusInEvent(QFocusEvent *event) {
    QScrollArea::focusInEvent(event);
    // The focus frame is shown only while the block has the keyboard.
    m_canvas->setFocusShown(true);
}

void PhotoBlockWidget::focusOutEvent(QFocusEvent *event) {
    QScrollArea::focusOutEvent(event);
    m_canvas->setFocusShown(false);
}

const PhotoBlockCanvas::Thumbnail &PhotoBlockWidget::entry(int index) const {
    checkIndex(index);
    return m_canvas->thumbnail(index);
}

// The message names the index asked for and how many photos are loaded.
void PhotoBlockWidget::checkIndex(int index) const {
    if (index < 0 || index >= count())
        throw IndexError(QStringLiteral("Фотографии с номером %1 нет среди загруженных "
                                        "(загружено: %2)")
                             .arg(index)
                             .arg(count()));
}

} // namespace pelorin
