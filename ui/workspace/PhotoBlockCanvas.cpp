// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoBlockCanvas.h"

#include "DecodedPhotoImage.h"
#include "FileError.h"
#include "ThumbnailCodec.h"
#include "WalkBadgePainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <qdrawutil.h>
#include <utility>

namespace pelorin {

namespace {
// The red of a page's frame and the orange of the unsaved disc; UnsavedSize is the disc's diameter
// in pixels.
const QColor MarkColor(0xd0, 0x10, 0x10);
const QColor UnsavedColor(0xf0, 0x8a, 0x00);
constexpr int UnsavedSize = 14;
} // namespace

PhotoBlockCanvas::PhotoBlockCanvas(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PhotoBlockCanvas"));
    // With no thumbnails this gives zero rows: 640 wide at the default four columns, 0 high.
    updateHeight();
}

void PhotoBlockCanvas::append(const QImage &picture, const QString &fileName, QSize pixelSize) {
    // Fields in declaration order: compressed and kept start empty, then the picture's size, the
    // name and the photo's pixel size.
    Thumbnail thumbnail{{}, {}, picture.size(), fileName, pixelSize};
    if (pixelSize.isValid() && !picture.isNull()) {
        // Converted so the codec always gets 32-bit pixels, read with the image's own row stride.
        const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        try {
            thumbnail.compressed = ThumbnailCodec::compress(pixels.constBits(), pixels.size(),
                                                            pixels.bytesPerLine(), fileName);
        } catch (const FileError &) {
            // Out of memory for the encoder: the picture stays as it came.
        }
    }
    // Exactly one of compressed and kept holds a non-null picture. When compression was skipped or
    // threw, the picture is kept whole.
    if (thumbnail.compressed.isEmpty())
        thumbnail.kept = picture;
    push(std::move(thumbnail));
}

void PhotoBlockCanvas::appendCompressed(QByteArray compressed, QSize pictureSize,
                                        const QString &fileName, QSize pixelSize) {
    push({std::move(compressed), {}, pictureSize, fileName, pixelSize});
}

void PhotoBlockCanvas::push(Thumbnail &&thumbnail) {
    m_thumbnails.push_back(std::move(thumbnail));
    // The first thumbnail takes the focus.
    const int index = count() - 1;
    if (index == 0)
        m_focused = 0;
    // The height changes only when a new row begins. For example, with 4 columns index 4 opens the
    // second row.
    if (index % m_columns == 0)
        updateHeight();
    // Only the new cell is repainted.
    update(cellRect(index));
}

void PhotoBlockCanvas::setMarked(int index, bool marked) {
    // The index is not checked here; PhotoBlockWidget checks it before calling.
    m_thumbnails[size_t(index)].marked = marked;
    update(cellRect(index));
}

void PhotoBlockCanvas::setUnsaved(int index, bool unsaved) {
    m_thumbnails[size_t(index)].unsaved = unsaved;
    update(cellRect(index));
}

void PhotoBlockCanvas::setColumns(int columns) {
    // At least one column, so the divisions by m_columns in cellRect, indexAt and updateHeight
    // never divide by zero.
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    m_columns = columns;
    updateHeight();
    update();
}

void PhotoBlockCanvas::setBadges(std::vector<unsigned> badges) {
    m_badges = std::move(badges);
    update();
}

void PhotoBlockCanvas::setSelected(std::vector<int> indexes) {
    m_selected = std::move(indexes);
    update();
}

bool PhotoBlockCanvas::isSelected(int index) const {
    // binary_search relies on m_selected being ascending, which chooseThumbnail's sort keeps.
    return std::binary_search(m_selected.begin(), m_selected.end(), index);
}

void PhotoBlockCanvas::clear() {
    m_thumbnails.clear();
    // Decoded pictures are cached by index, so they must go when the indexes start over.
    m_painted.clear();
    m_badges.clear();
    m_selected.clear();
    m_focused = -1;
    updateHeight();
    update();
}

void PhotoBlockCanvas::setFocusedIndex(int index) {
    // The old cell is repainted so that its focus frame disappears.
    if (m_focused >= 0)
        update(cellRect(m_focused));
    m_focused = index;
    update(cellRect(index));
}

void PhotoBlockCanvas::setFocusShown(bool shown) {
    m_focusShown = shown;
    if (m_focused >= 0)
        update(cellRect(m_focused));
}

QImage PhotoBlockCanvas::picture(int index, QSize atLeast) const {
    const Thumbnail &entry = thumbnail(index);
    // A kept picture is returned as it is and never cached.
    if (entry.compressed.isEmpty())
        return entry.kept;
    if (const QImage *painted = m_painted.object(index))
        return *painted;
    // Asked for from outside the paint (the direction cells, a drag, the map): decoded
    // without pushing the cells in view out of the paint's pictures.
    return decodedPhotoImage(ThumbnailCodec::expand(entry.compressed, atLeast));
}

QImage PhotoBlockCanvas::paintedPicture(int index) const {
    const QImage shown = picture(index);
    // The cache takes ownership of the copy. The cost is in KB and at least 1, so even a tiny
    // picture counts against PaintedBudget. For example, 76 800 bytes costs 75.
    if (!thumbnail(index).compressed.isEmpty() && !m_painted.contains(index))
        m_painted.insert(index, new QImage(shown),
                         std::max<qsizetype>(1, shown.sizeInBytes() / 1024));
    return shown;
}

QRect PhotoBlockCanvas::cellRect(int index) const {
    // Row-major: with 4 columns, index 5 lies in column 1, row 1, giving (160, 136, 160, 136).
    return QRect((index % m_columns) * CellWidth, (index / m_columns) * CellHeight, CellWidth,
                 CellHeight);
}

QRect PhotoBlockCanvas::imageRect(int index) const {
    const QRect cell = cellRect(index);
    // The upper part of the cell less the inset on each side: 156 by 116 pixels.
    return QRect(cell.left() + ImageInset, cell.top() + ImageInset, CellWidth - 2 * ImageInset,
                 ImageHeight - 2 * ImageInset);
}

QRect PhotoBlockCanvas::nameRect(int index) const {
    const QRect cell = cellRect(index);
    // The band below the image: 156 wide and 14 high, starting at ImageHeight.
    return QRect(cell.left() + ImageInset, cell.top() + ImageHeight, CellWidth - 2 * ImageInset,
                 NameHeight - ImageInset);
}

QString PhotoBlockCanvas::shownName(int index) const {
    return fontMetrics().elidedText(thumbnail(index).fileName, Qt::ElideMiddle,
                                    nameRect(index).width());
}

int PhotoBlockCanvas::indexAt(QPoint pos) const {
    // Integer division truncates toward zero, so a negative coordinate would land in cell 0. An x
    // past the last column would wrap into the next row.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= m_columns * CellWidth)
        return -1;
    const int index = (pos.y() / CellHeight) * m_columns + pos.x() / CellWidth;
    // Only the image counts, not the name or the bevel. A slot past the last photo in a short last
    // row gives -1.
    return index < count() && imageRect(index).contains(pos) ? index : -1;
}

void PhotoBlockCanvas::updateHeight() {
    // Rounds up: 5 thumbnails at 4 columns need 2 rows, 272 pixels high.
    const int rows = (count() + m_columns - 1) / m_columns;
    setFixedSize(m_columns * CellWidth, rows * CellHeight);
}

bool PhotoBlockCanvas::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            // Away from any image, the tip is hidden and the event is left to others.
            event->ignore();
        } else {
            QStringList lines{thumbnail(index).fileName};
            if (thumbnail(index).unsaved)
                lines << UnsavedText;
            if (const QString legend = WalkBadgePainter::legend(badges(index)); !legend.isEmpty())
                lines << legend;
            // Passing imageRect hides the tip once the mouse leaves that image.
            QToolTip::showText(help->globalPos(), lines.join(QLatin1Char('\n')), this,
                               imageRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void PhotoBlockCanvas::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRect area = event->rect();
    // Only rows touching the dirty area are painted, each across all columns. For example, top 300
    // and bottom 500 give rows 2 to 3, indexes 8 to 15 at 4 columns, capped at count().
    const int firstRow = std::max(0, area.top() / CellHeight);
    const int lastRow = area.bottom() / CellHeight;
    const int end = std::min(count(), (lastRow + 1) * m_columns);
    for (int index = firstRow * m_columns; index < end; ++index)
        paintCell(painter, index);
}

void PhotoBlockCanvas::paintCell(QPainter &painter, int index) const {
    const QRect cell = cellRect(index);
    const Thumbnail &entry = thumbnail(index);
    const bool selected = isSelected(index);
    // The tint goes down first, under the bevel and the picture.
    if (selected) {
        QColor tint = palette().color(QPalette::Highlight);
        tint.setAlpha(90);
        painter.fillRect(cell, tint);
    }
    qDrawShadePanel(&painter, cell, palette(), true, 1);
    const QRect image = imageRect(index);
    // Red over the whole image, then the room refilled with the window colour, leaves a red band
    // MarkWidth wide.
    if (entry.marked)
        painter.fillRect(image, MarkColor);
    // Inside the mark's frame, with the photo's proportions: a portrait photo stands upright.
    const QRect room = image.adjusted(MarkWidth, MarkWidth, -MarkWidth, -MarkWidth);
    if (entry.marked)
        painter.fillRect(room, palette().color(QPalette::Window));
    // Without a picture, only the badges, disc and name are drawn.
    if (!entry.pictureSize.isEmpty()) {
        // The proportions are the photo's: a thumbnail may have been made to fill its box.
        const QSize shape = entry.pixelSize.isEmpty() ? entry.pictureSize : entry.pixelSize;
        const QSize fitted = shape.scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(room.left() + (room.width() - fitted.width()) / 2,
                                room.top() + (room.height() - fitted.height()) / 2, fitted.width(),
                                fitted.height()),
                          paintedPicture(index));
    }
    WalkBadgePainter::paint(painter, room, badges(index));
    if (entry.unsaved) {
        // An orange disc with a star, in the picture's lower left corner.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // The disc sits 2 pixels in from the room's left edge and ends a pixel above its bottom.
        const QRect disc(room.left() + 2, room.bottom() - UnsavedSize - 1, UnsavedSize,
                         UnsavedSize);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(UnsavedColor);
        painter.drawEllipse(disc);
        QFont bold = painter.font();
        bold.setBold(true);
        bold.setPixelSize(UnsavedSize - 2);
        painter.setFont(bold);
        // The star's rectangle is shifted 2 pixels down within the disc.
        painter.drawText(disc.adjusted(0, 2, 0, 2), Qt::AlignCenter, QStringLiteral("*"));
        painter.restore();
    }
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(nameRect(index), Qt::AlignHCenter | Qt::AlignVCenter, shownName(index));
    // Drawn after the picture, so the frame lies on top of it.
    if (selected) {
        painter.save();
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
        painter.restore();
    }
    if (m_focusShown && index == m_focused) {
        // Over the picture's edge, so that it shows whatever the picture is: a band in the
        // selection colour with a white line inside it.
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FocusFrameWidth, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        // A pen is centred on its path, so moving the rectangle in by half the width keeps the
        // band inside the image. The extra -1 allows for QRect's inclusive right and bottom edges.
        const int half = FocusFrameWidth / 2;
        painter.drawRect(imageRect(index).adjusted(half, half, -half - 1, -half - 1));
        painter.setPen(QPen(Qt::white, 1));
        // The white line runs just inside the band.
        painter.drawRect(imageRect(index).adjusted(FocusFrameWidth, FocusFrameWidth,
                                                   -FocusFrameWidth - 1, -FocusFrameWidth - 1));
        painter.restore();
    }
}

void PhotoBlockCanvas::mousePressEvent(QMouseEvent *event) {
    const int index = indexAt(event->position().toPoint());
    if (index >= 0 && event->button() == Qt::LeftButton &&
        (event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
        // Clearing the pressed index means the next move cannot start a drag.
        m_pressedIndex = -1;
        emit thumbnailSelectClicked(index, event->modifiers());
        return;
    }
    // Any button's press is remembered and passed on with the button. A press off the images
    // clears it.
    m_pressedIndex = index;
    if (index >= 0)
        emit thumbnailPressed(index, event->button());
    else
        QWidget::mousePressEvent(event);
}

void PhotoBlockCanvas::mouseMoveEvent(QMouseEvent *event) {
    if (m_pressedIndex >= 0 && event->buttons() != Qt::NoButton)
        emit thumbnailDragStarted(std::exchange(m_pressedIndex, -1));
    else
        QWidget::mouseMoveEvent(event);
}

void PhotoBlockCanvas::mouseReleaseEvent(QMouseEvent *event) {
    // Release ends the press, so later moves without a new press start no drag.
    m_pressedIndex = -1;
    QWidget::mouseReleaseEvent(event);
}

void PhotoBlockCanvas::mouseDoubleClickEvent(QMouseEvent *event) {
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        emit thumbnailDoubleClicked(index);
    else
        event->ignore();
}

} // namespace pelorin
