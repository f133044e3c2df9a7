// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace pelorin {

// A stand-in widget "I<n>" over one thumbnail of the photo block, made only when someone
// asks for that thumbnail as a widget (a drag source, a test). It paints nothing, so the
// block's own painting shows through, and reports its mouse events with its photo index.
class ThumbnailHandleWidget : public QWidget {
    Q_OBJECT
public:
    ThumbnailHandleWidget(int index, const QString &fileName, QWidget *parent);
    int index() const { return m_index; }

signals:
    void pressed(int index, Qt::MouseButton button);
    void doubleClicked(int index);
    // The first movement with a button held after a press: a drag of the thumbnail begins.
    void dragStarted(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    int m_index;
    bool m_pressed = false; // pressed and not yet moved or released
};

} // namespace pelorin
