// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace pelorin {

// One row of the 16 VGA colours with a single picked cell, the colour of the link area
// rectangles.
class ColorGridWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellCount = 16;

    explicit ColorGridWidget(QWidget *parent = nullptr);

    int foregroundIndex() const { return m_index; }
    // Picks a cell; an index outside 0..15 is ignored.
    void setForegroundIndex(int index);

    // The colour of a cell; black outside 0..15.
    static QColor paletteColor(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // Only on an actual change of the picked cell.
    void foregroundIndexChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *) override { update(); }
    void focusOutEvent(QFocusEvent *) override { update(); }

private:
    QRect cellRect(int index) const;
    int cellAt(const QPoint &pos) const;

    int m_index = 0;
};

} // namespace pelorin
