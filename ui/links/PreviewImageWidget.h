// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureWidget.h"

#include <QPixmap>

namespace pelorin {

// The preview image ImgVisio: the current photo, centred, at the scale of the preview
// frame. The frame makes it 2 pixels smaller than itself on every side, so at scale 1 the
// photo pixel (x, y) lies at point (x, y) of the frame.
class PreviewImageWidget : public PictureWidget {
    Q_OBJECT
public:
    explicit PreviewImageWidget(QWidget *parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_scale = 1.0;
    // The photo smoothly reduced to the last scale below 1 it was drawn at: a camera photo
    // is reduced once, not at every paint.
    QPixmap m_reduced;
    qint64 m_reducedKey = 0;
};

} // namespace pelorin
