// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStyledItemDelegate>

namespace pelorin {

// Draws the fix a line of the walk check offers (WalkCheckModel::FixRole) as a push button
// at the left of its cell, and reports a click on it: a view of ten thousand lines keeps no
// widget per line.
class WalkFixDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the button of index lies within a cell at rect, or an empty rect for none.
    static QRect buttonRect(const QStyleOptionViewItem &option, const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

signals:
    void fixClicked(const QModelIndex &index);

private:
    // The line whose button the mouse went down on, until it comes up.
    QPersistentModelIndex m_pressed;
};

} // namespace pelorin
