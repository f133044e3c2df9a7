// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectionCellWidget.h"

#include <QFontMetrics>
#include <QPainter>

namespace pelorin {

DirectionCellWidget::DirectionCellWidget(QWidget *parent)
    : PictureWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

void DirectionCellWidget::focusInEvent(QFocusEvent *event) {
    PictureWidget::focusInEvent(event);
    update();
}

void DirectionCellWidget::focusOutEvent(QFocusEvent *event) {
    PictureWidget::focusOutEvent(event);
    update();
}

void DirectionCellWidget::setProportions(QSize size) {
    m_proportions = size;
    update();
}

void DirectionCellWidget::setDropHint(DropHint hint) {
    if (hint == m_dropHint)
        return;
    m_dropHint = hint;
    update();
}

void DirectionCellWidget::setProposal(const QImage &picture, double confidence) {
    m_proposal = picture;
    m_proposalConfidence = confidence;
    update();
}

void DirectionCellWidget::paintProposal(QPainter &painter) {
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(0.45);
    painter.drawImage(rect(), m_proposal);
    painter.setOpacity(1);
    const QColor colour(0x00, 0x8c, 0x80); // as the map draws proposals
    painter.setPen(QPen(colour, 2, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
    const QString text = QString::number(m_proposalConfidence, 'f', 2);
    const QRect label = QFontMetrics(font()).boundingRect(text).adjusted(-2, 0, 2, 0);
    const QRect corner(rect().bottomRight() - QPoint(label.width() + 2, label.height() + 2),
                       label.size());
    painter.fillRect(corner, colour);
    painter.setPen(Qt::white);
    painter.drawText(corner, Qt::AlignCenter, text);
    painter.restore();
}

void DirectionCellWidget::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (!picture().isNull()) {
        // Fitted in the middle of the cell with the photo's proportions: a tall cell shows
        // a landscape photo with bands above and below, not squeezed.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize shape = m_proportions.isEmpty() ? picture().size() : m_proportions;
        const QSize fitted = shape.scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(
            QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
            picture());
    } else if (!m_proposal.isNull()) {
        paintProposal(painter);
    }
    if (hasFocus()) {
        // A frame in the selection colour; a drop target's frame, tinted, goes over it.
        painter.setPen(QPen(palette().color(QPalette::Highlight), FocusFrameWidth, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
    if (m_dropHint == DropHint::None)
        return;
    // The drop target: tinted and framed in the selection colour; a link that the drop
    // would replace is named over its picture in the colour of a warning.
    const bool replaces = m_dropHint == DropHint::Replace;
    QColor frame = replaces ? QColor(0xd9, 0x41, 0x2b) : palette().color(QPalette::Highlight);
    QColor tint = frame;
    tint.setAlpha(replaces ? 110 : 70);
    painter.fillRect(rect(), tint);
    constexpr int FrameWidth = 3;
    painter.setPen(QPen(frame, FrameWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
    if (replaces) {
        painter.setPen(Qt::white);
        QFont bold = font();
        bold.setBold(true);
        // The word fits the cell, small as the cell may be.
        const int room = width() - 2 * FrameWidth;
        const int natural = QFontMetrics(bold).horizontalAdvance(ReplaceText);
        if (natural > room && room > 0)
            bold.setPointSizeF(qMax(5.0, bold.pointSizeF() * room / natural));
        painter.setFont(bold);
        painter.drawText(rect(), Qt::AlignCenter, ReplaceText);
    }
}

} // namespace pelorin
