#include "PhotoBlockCanvas.h"

#include "WalkBadgePainter.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <qdrawutil.h>
#include <utility>

namespace pelorin {

PhotoBlockCanvas::PhotoBlockCanvas(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("PhotoBlockCanvas"));
    updateHeight();
}

void PhotoBlockCanvas::append(Thumbnail thumbnail) {
    m_thumbnails.push_back(std::move(thumbnail));
    const int index = count() - 1;
    if (index == 0)
        m_focused = 0;
    if (index % Columns == 0)
        updateHeight();
    update(cellRect(index));
}

void PhotoBlockCanvas::setMarked(int index, bool marked) {
    m_thumbnails[size_t(index)].marked = marked;
    update(cellRect(index));
}

void PhotoBlockCanvas::setBadges(std::vector<unsigned> badges) {
    m_badges = std::move(badges);
    update();
}

void PhotoBlockCanvas::clear() {
    m_thumbnails.clear();
    m_badges.clear();
    m_focused = -1;
    updateHeight();
    update();
}

void PhotoBlockCanvas::setFocusedIndex(int index) {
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

QRect PhotoBlockCanvas::cellRect(int index) {
    return QRect((index % Columns) * CellWidth, (index / Columns) * CellHeight, CellWidth,
                 CellHeight);
}

QRect PhotoBlockCanvas::imageRect(int index) {
    return cellRect(index).adjusted(ImageInset, ImageInset, -ImageInset, -ImageInset);
}

int PhotoBlockCanvas::indexAt(QPoint pos) const {
    if (pos.x() < 0 || pos.y() < 0 || pos.x() >= Columns * CellWidth)
        return -1;
    const int index = (pos.y() / CellHeight) * Columns + pos.x() / CellWidth;
    return index < count() && imageRect(index).contains(pos) ? index : -1;
}

void PhotoBlockCanvas::updateHeight() {
    const int rows = (count() + Columns - 1) / Columns;
    setFixedSize(Columns * CellWidth, rows * CellHeight);
}

bool PhotoBlockCanvas::event(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int index = indexAt(help->pos());
        if (index < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            const QString legend = WalkBadgePainter::legend(badges(index));
            QToolTip::showText(help->globalPos(),
                               legend.isEmpty() ? thumbnail(index).fileName
                                                : thumbnail(index).fileName + '\n' + legend,
                               this, imageRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void PhotoBlockCanvas::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    const QRect area = event->rect();
    const int firstRow = std::max(0, area.top() / CellHeight);
    const int lastRow = area.bottom() / CellHeight;
    const int end = std::min(count(), (lastRow + 1) * Columns);
    for (int index = firstRow * Columns; index < end; ++index)
        paintCell(painter, index);
}

void PhotoBlockCanvas::paintCell(QPainter &painter, int index) const {
    const QRect cell = cellRect(index);
    const Thumbnail &entry = thumbnail(index);
    qDrawShadePanel(&painter, cell, palette(), true, 1);
    if (entry.marked) {
        // The mark is a red pen ANDed with what lies under it, a frame just inside the
        // bevel that the image leaves uncovered.
        painter.save();
        painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        painter.setPen(QPen(Qt::red, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cell.adjusted(1, 1, -2, -2));
        painter.restore();
    }
    painter.drawImage(imageRect(index), entry.image);
    WalkBadgePainter::paint(painter, imageRect(index), badges(index));
    if (m_focusShown && index == m_focused) {
        // Over the picture's edge, so that it shows whatever the picture is: a band in the
        // selection colour with a white line inside it.
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FocusFrameWidth, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        const int half = FocusFrameWidth / 2;
        painter.drawRect(imageRect(index).adjusted(half, half, -half - 1, -half - 1));
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(imageRect(index).adjusted(FocusFrameWidth, FocusFrameWidth,
                                                   -FocusFrameWidth - 1, -FocusFrameWidth - 1));
        painter.restore();
    }
}

void PhotoBlockCanvas::mousePressEvent(QMouseEvent *event) {
    const int index = indexAt(event->position().toPoint());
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
