// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace pelorin {

class LinkAreaShape;
class PreviewImageWidget;

// The preview frame Panel15: a 2-pixel bevel (raised outside, lowered inside) around the
// preview image, which fills the rest. At its own size the frame has the photo's pixel
// size and the photo pixel (x, y) lies at its point (x, y); shown at another scale, the
// frame, the photo and the link areas all follow, while the areas keep their bounds in
// photo pixels, as the pages are written.
class PreviewFrameWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int BevelWidth = 2;

    explicit PreviewFrameWidget(QWidget *parent = nullptr);

    PreviewImageWidget *previewImage() const { return m_image; }

    // The frame's size at scale 1: the photo's pixel size.
    QSize photoSize() const { return m_photoSize; }
    // Frames a picture of size, the bevel around it (WalkDocument::pictureSize).
    void setPictureSize(QSize size);
    // Screen pixels per photo pixel.
    double scale() const { return m_scale; }
    void setScale(double scale);
    // A rectangle in photo pixels, in the frame's coordinates at the current scale.
    QRect toScreen(const QRect &photoRect) const;
    // Gives shape, one of the frame's children, its bounds in photo pixels.
    void placeArea(LinkAreaShape *shape, const QRect &photoRect);

    // Takes a panel that covers the whole pane the frame is shown in (the page preview),
    // whatever the frame's size and scale.
    void addCoveringPanel(QWidget *panel);

signals:
    void photoSizeChanged(QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeChildren();

    PreviewImageWidget *m_image = nullptr;
    QWidget *m_coveringPanel = nullptr;
    QSize m_photoSize;
    double m_scale = 1.0;
};

} // namespace pelorin
