// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace pelorin {

// A widget that shows one picture; the subclasses decide how it fills the widget. The
// picture is a copy of its own: changing it never touches the thumbnail it came from.
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    void clearPicture();

private:
    QImage m_picture;
};

} // namespace pelorin
