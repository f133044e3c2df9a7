#pragma once

#include "PictureWidget.h"

namespace pelorin {

// The picture of one direction cell of the link grid: the linked photo, stretched to fill
// the cell without keeping its proportions; empty when the direction has no target.
class DirectionCellWidget : public PictureWidget {
    Q_OBJECT
public:
    explicit DirectionCellWidget(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace pelorin
