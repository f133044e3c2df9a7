#pragma once

#include "PictureWidget.h"

namespace pelorin {

// The preview image ImgVisio: the current photo at its own pixel size, centred. The
// preview frame makes it 2 pixels smaller than the photo on every side, so the photo
// pixel (x, y) lies at point (x, y) of the frame.
class PreviewImageWidget : public PictureWidget {
    Q_OBJECT
public:
    explicit PreviewImageWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelorin
