// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QPoint>
#include <QScrollArea>

class QAction;

namespace pelorin {

class PreviewFrameWidget;

// The pane Panel3 that shows the preview frame: the whole photo fitted to the pane (the
// start), or at a scale the user zooms to, around the pointer, with Ctrl and the wheel or
// the zoom keys. A frame larger than the pane scrolls, by the scroll bars or by dragging
// with the middle button. A fitted photo is never enlarged beyond its own size.
class PreviewPaneWidget : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double ZoomStep = 1.25;
    static constexpr double MinScale = 0.02;
    static constexpr double MaxScale = 8.0;

    explicit PreviewPaneWidget(QWidget *parent = nullptr);

    PreviewFrameWidget *frame() const { return m_frame; }
    // Fitting follows the pane's size until the user zooms.
    bool isFitted() const { return m_fitted; }
    // "По размеру окна", "Исходный размер", "Увеличить", "Уменьшить", with their keys, for the
    // window's menu.
    QList<QAction *> zoomActions() const;

    // Zooms by factor, keeping the photo point under anchor (in the pane's viewport) where
    // it is.
    void zoomAround(double factor, QPointF anchor);

public slots:
    void fitToWindow();
    void showActualSize();
    // A step around the pointer when it is over the pane, else around the pane's middle.
    void zoomIn();
    void zoomOut();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The largest scale, up to 1, that shows the whole frame in the pane.
    double fittedScale() const;
    void fit();
    void zoomByKey(double factor);
    void setFitted(bool fitted);

    PreviewFrameWidget *m_frame;
    bool m_fitted = true;
    QAction *m_fitAction;
    QAction *m_actualSizeAction;
    QAction *m_zoomInAction;
    QAction *m_zoomOutAction;
    QPoint m_dragFrom; // global position of the middle-button drag, while it lasts
    bool m_dragging = false;
};

} // namespace pelorin
