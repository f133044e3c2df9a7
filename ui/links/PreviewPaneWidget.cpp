// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewPaneWidget.h"

#include "PreviewFrameWidget.h"

#include <QAction>
#include <QCursor>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace pelorin {

PreviewPaneWidget::PreviewPaneWidget(QWidget *parent)
    : QScrollArea(parent)
    , m_frame(new PreviewFrameWidget) {
    setObjectName(QStringLiteral("Panel3"));
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignCenter);
    setWidgetResizable(false);
    // The keys zoom the photo wherever the focus is; the pane itself takes none.
    setFocusPolicy(Qt::NoFocus);
    setWidget(m_frame);
    m_frame->setObjectName(QStringLiteral("Panel15"));
    connect(m_frame, &PreviewFrameWidget::photoSizeChanged, this, [this] {
        if (m_fitted)
            fit();
    });

    const auto makeAction = [this](const QString &name, const QString &caption,
                                   const QList<QKeySequence> &keys) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        return action;
    };
    m_fitAction = makeAction(QStringLiteral("Menu_View_Fit"), QStringLiteral("По размеру &окна"),
                             {QKeySequence(Qt::CTRL | Qt::Key_0)});
    m_fitAction->setCheckable(true);
    m_fitAction->setChecked(true);
    connect(m_fitAction, &QAction::triggered, this, &PreviewPaneWidget::fitToWindow);
    m_actualSizeAction =
        makeAction(QStringLiteral("Menu_View_ActualSize"), QStringLiteral("&Исходный размер"),
                   {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0)});
    connect(m_actualSizeAction, &QAction::triggered, this, &PreviewPaneWidget::showActualSize);
    // Ctrl+= is where the plus is without Shift; Ctrl++ is the keypad's and the standard one.
    m_zoomInAction = makeAction(QStringLiteral("Menu_View_ZoomIn"), QStringLiteral("&Увеличить"),
                                {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence::ZoomIn});
    connect(m_zoomInAction, &QAction::triggered, this, &PreviewPaneWidget::zoomIn);
    m_zoomOutAction = makeAction(QStringLiteral("Menu_View_ZoomOut"), QStringLiteral("У&меньшить"),
                                 {QKeySequence(Qt::CTRL | Qt::Key_Minus), QKeySequence::ZoomOut});
    connect(m_zoomOutAction, &QAction::triggered, this, &PreviewPaneWidget::zoomOut);
}

QList<QAction *> PreviewPaneWidget::zoomActions() const {
    return {m_fitAction, m_actualSizeAction, m_zoomInAction, m_zoomOutAction};
}

void PreviewPaneWidget::fitToWindow() {
    setFitted(true);
    fit();
}

void PreviewPaneWidget::showActualSize() {
    zoomAround(1.0 / m_frame->scale(), QPointF(viewport()->rect().center()));
}

void PreviewPaneWidget::zoomIn() {
    zoomByKey(ZoomStep);
}

void PreviewPaneWidget::zoomOut() {
    zoomByKey(1.0 / ZoomStep);
}

void PreviewPaneWidget::zoomByKey(double factor) {
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    zoomAround(factor, viewport()->rect().contains(pointer) ? QPointF(pointer)
                                                            : QPointF(viewport()->rect().center()));
}

void PreviewPaneWidget::zoomAround(double factor, QPointF anchor) {
    const double old = m_frame->scale();
    const double scale = std::clamp(old * factor, MinScale, MaxScale);
    setFitted(false);
    // The photo point under the anchor, in photo pixels.
    const QPointF photoPoint = (anchor - QPointF(m_frame->pos())) / old;
    m_frame->setScale(scale);
    // The scroll bars have their new ranges once the frame has its new size; a frame smaller
    // than the pane is centred and does not scroll.
    horizontalScrollBar()->setValue(
        static_cast<int>(std::lround(photoPoint.x() * scale - anchor.x())));
    verticalScrollBar()->setValue(
        static_cast<int>(std::lround(photoPoint.y() * scale - anchor.y())));
}

double PreviewPaneWidget::fittedScale() const {
    const QSize photo = m_frame->photoSize();
    const QSize room = maximumViewportSize();
    if (photo.width() <= 0 || photo.height() <= 0 || room.isEmpty())
        return 1.0;
    return std::min(
        {1.0, double(room.width()) / photo.width(), double(room.height()) / photo.height()});
}

void PreviewPaneWidget::fit() {
    m_frame->setScale(fittedScale());
}

void PreviewPaneWidget::setFitted(bool fitted) {
    m_fitted = fitted;
    m_fitAction->setChecked(fitted);
}

void PreviewPaneWidget::resizeEvent(QResizeEvent *event) {
    QScrollArea::resizeEvent(event);
    if (m_fitted)
        fit();
}

void PreviewPaneWidget::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QScrollArea::wheelEvent(event);
        return;
    }
    const int notches = event->angleDelta().y();
    if (notches != 0)
        zoomAround(std::pow(ZoomStep, notches / 120.0), event->position());
    event->accept();
}

void PreviewPaneWidget::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::MiddleButton) {
        QScrollArea::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    m_dragFrom = event->globalPosition().toPoint();
    viewport()->setCursor(Qt::ClosedHandCursor);
    event->accept();
}

void PreviewPaneWidget::mouseMoveEvent(QMouseEvent *event) {
    if (!m_dragging) {
        QScrollArea::mouseMoveEvent(event);
        return;
    }
    const QPoint at = event->globalPosition().toPoint();
    const QPoint moved = at - m_dragFrom;
    m_dragFrom = at;
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - moved.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() - moved.y());
    event->accept();
}

void PreviewPaneWidget::mouseReleaseEvent(QMouseEvent *event) {
    if (!m_dragging || event->button() != Qt::MiddleButton) {
        QScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragging = false;
    viewport()->unsetCursor();
    event->accept();
}

} // namespace pelorin
