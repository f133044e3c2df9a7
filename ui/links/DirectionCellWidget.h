#pragma once

#include "PictureWidget.h"

namespace pelorin {

// The picture of one direction cell of the link grid: the linked photo, stretched to fill
// the cell without keeping its proportions; empty when the direction has no target. While
// a thumbnail is dragged over it, it shows that a drop there makes a link, or replaces
// the one it has.
class DirectionCellWidget : public PictureWidget {
    Q_OBJECT
public:
    enum class DropHint { None, Link, Replace };

    explicit DirectionCellWidget(QWidget *parent = nullptr);

    DropHint dropHint() const { return m_dropHint; }
    void setDropHint(DropHint hint);

    static inline const QString ReplaceText = QStringLiteral("Заменить");

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DropHint m_dropHint = DropHint::None;
};

} // namespace pelorin
