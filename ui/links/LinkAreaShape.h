// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

namespace pelorin {

// One link area over the preview: a dotted 1-pixel outline along the inside of its bounds.
// Each dot combines the photo pixel P under it with the border colour C, bitwise:
// P AND C with the masking pen, P OR (NOT C) with the inverting pen, so the outline stays
// visible on any photo. The inside and the gaps between the dots show the photo.
class LinkAreaShape : public QWidget {
    Q_OBJECT
public:
    explicit LinkAreaShape(QWidget *parent = nullptr);

    QColor penColor() const { return m_penColor; }
    void setPenColor(const QColor &color);

    bool isInverted() const { return m_inverted; }
    void setInverted(bool inverted);

    // The bounds in photo pixels, as the page's image map has them; the geometry is these
    // at the preview's scale (PreviewFrameWidget::placeArea).
    QRect area() const { return m_area; }
    void setArea(const QRect &area) { m_area = area; }

    // Whether the outline pixel (x, y), in the shape's coordinates, carries a dot.
    static bool isDot(int x, int y) { return (x + y) % 2 == 0; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Black until a colour is picked: the first colour of the settings' grid, and one that
    // the masking pen shows as black dots on any photo.
    QColor m_penColor = Qt::black;
    bool m_inverted = false;
    QRect m_area;
};

} // namespace pelorin
