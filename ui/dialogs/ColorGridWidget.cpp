// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColorGridWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <array>

namespace pelorin {

namespace {
constexpr int CellWidth = 13;
constexpr int CellHeight = 16;

constexpr std::array<QRgb, ColorGridWidget::CellCount> Palette = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
} // namespace

ColorGridWidget::ColorGridWidget(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("CColorGrid1"));
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ColorGridWidget::paletteColor(int index) {
    if (index < 0 || index >= CellCount)
        return QColor(Qt::black);
    return QColor::fromRgb(Palette[static_cast<size_t>(index)]);
}

void ColorGridWidget::setForegroundIndex(int index) {
    if (index < 0 || index >= CellCount || index == m_index)
        return;
    m_index = index;
    update();
    emit foregroundIndexChanged(m_index);
}

QSize ColorGridWidget::sizeHint() const {
    return {CellCount * CellWidth + 1, CellHeight + 1};
}

QRect ColorGridWidget::cellRect(int index) const {
    return {index * CellWidth, 0, CellWidth, CellHeight};
}

int ColorGridWidget::cellAt(const QPoint &pos) const {
    if (pos.y() < 0 || pos.y() > CellHeight || pos.x() < 0)
        return -1;
    const int index = pos.x() / CellWidth;
    return index < CellCount ? index : -1;
}

void ColorGridWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    for (int i = 0; i < CellCount; ++i) {
        const QRect cell = cellRect(i);
        painter.fillRect(cell, paletteColor(i));
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(cell);
    }
    // The picked cell: a frame that stands out on dark and light colours alike.
    const QRect picked = cellRect(m_index).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(picked.adjusted(1, 1, -1, -1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(picked);
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ColorGridWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int index = cellAt(event->position().toPoint());
    if (index >= 0)
        setForegroundIndex(index);
}

void ColorGridWidget::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_Left:
        setForegroundIndex(m_index - 1);
        break;
    case Qt::Key_Right:
        setForegroundIndex(m_index + 1);
        break;
    case Qt::Key_Home:
        setForegroundIndex(0);
        break;
    case Qt::Key_End:
        setForegroundIndex(CellCount - 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace pelorin
