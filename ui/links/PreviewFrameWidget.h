#pragma once

#include <QWidget>

namespace pelorin {

class PreviewImageWidget;

// The preview frame Panel15: a 2-pixel bevel (raised outside, lowered inside) around the
// preview image, which fills the rest. The link areas are the frame's children too, placed
// in its coordinates, which are the photo's pixel coordinates.
class PreviewFrameWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int BevelWidth = 2;

    explicit PreviewFrameWidget(QWidget *parent = nullptr);

    PreviewImageWidget *previewImage() const { return m_image; }
    // Takes a panel that covers the frame, bevel included (the page preview). A frame larger
    // than its parent is covered only where the parent shows it: a page laid over the
    // whole frame would have its top-left corner and its scroll bars out of sight.
    void addCoveringPanel(QWidget *panel);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void placeChildren();

    PreviewImageWidget *m_image = nullptr;
    QWidget *m_coveringPanel = nullptr;
};

} // namespace pelorin
