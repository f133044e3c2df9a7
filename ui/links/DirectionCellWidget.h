// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PictureWidget.h"

namespace pelorin {

// The picture of one direction cell of the link grid: the linked photo, as large as the
// cell allows with its proportions kept; empty when the direction has no target. While
// a thumbnail is dragged over it, it shows that a drop there makes a link, or replaces
// the one it has. It takes the keyboard focus by Tab and by click, and shows it with a
// frame.
class DirectionCellWidget : public PictureWidget {
    Q_OBJECT
public:
    enum class DropHint { None, Link, Replace };

    explicit DirectionCellWidget(QWidget *parent = nullptr);

    // The proportions the picture is shown with, the linked photo's: a thumbnail made to
    // fill its box is shown unsqueezed. Empty: the picture's own.
    void setProportions(QSize size);

    DropHint dropHint() const { return m_dropHint; }
    void setDropHint(DropHint hint);

    // A proposed link, shown while the cell has no picture of its own: the photo faded in a
    // dashed frame, with the confidence. A null picture shows none.
    void setProposal(const QImage &picture, double confidence);
    const QImage &proposal() const { return m_proposal; }

    static inline const QString ReplaceText = QStringLiteral("Заменить");
    static constexpr int FocusFrameWidth = 2;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void paintProposal(QPainter &painter);

    DropHint m_dropHint = DropHint::None;
    QSize m_proportions;
    QImage m_proposal;
    double m_proposalConfidence = 0;
};

} // namespace pelorin
