// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkFixDelegate.h"

#include "WalkCheckModel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace pelorin {

namespace {

QStyleOptionButton buttonOption(const QStyleOptionViewItem &option, const QString &caption) {
    QStyleOptionButton button;
    button.text = caption;
    button.fontMetrics = option.fontMetrics;
    button.direction = option.direction;
    button.palette = option.palette;
    button.state = QStyle::State_Raised | (option.state & QStyle::State_Enabled);
    return button;
}

QStyle *styleOf(const QStyleOptionViewItem &option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

QSize buttonSize(const QStyleOptionViewItem &option, const QString &caption) {
    const QStyleOptionButton button = buttonOption(option, caption);
    const QSize text = option.fontMetrics.size(Qt::TextShowMnemonic, caption);
    // Just the height of a line, so that lines with a button are no taller than others.
    return styleOf(option)
        ->sizeFromContents(QStyle::CT_PushButton, &button, text, option.widget)
        .boundedTo(QSize(QWIDGETSIZE_MAX, text.height() + 6));
}

} // namespace

QRect WalkFixDelegate::buttonRect(const QStyleOptionViewItem &option, const QModelIndex &index) {
    const QString caption = index.data(WalkCheckModel::FixRole).toString();
    if (caption.isEmpty())
        return {};
    const QSize size = buttonSize(option, caption);
    const QRect cell = option.rect.adjusted(2, 0, 0, 0);
    return QRect(cell.left(), cell.top() + (cell.height() - size.height()) / 2,
                 std::min(size.width(), cell.width()), std::min(size.height(), cell.height()));
}

void WalkFixDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const {
    const QString caption = index.data(WalkCheckModel::FixRole).toString();
    if (caption.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionButton button = buttonOption(option, caption);
    button.rect = buttonRect(option, index);
    if (m_pressed == index)
        button.state = (button.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    if (option.state & QStyle::State_MouseOver &&
        button.rect.contains(option.widget ? option.widget->mapFromGlobal(QCursor::pos())
                                           : QPoint(-1, -1)))
        button.state |= QStyle::State_MouseOver;
    styleOf(option)->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
}

QSize WalkFixDelegate::sizeHint(const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const QString caption = index.data(WalkCheckModel::FixRole).toString();
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (caption.isEmpty())
        return size;
    return size.expandedTo(buttonSize(option, caption) + QSize(4, 0));
}

bool WalkFixDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                  const QStyleOptionViewItem &option, const QModelIndex &index) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool onButton = mouse->button() == Qt::LeftButton &&
                          buttonRect(option, index).contains(mouse->position().toPoint());
    if (type == QEvent::MouseButtonRelease) {
        const bool clicked = onButton && m_pressed == index;
        m_pressed = QPersistentModelIndex();
        if (clicked)
            emit fixClicked(index);
        return clicked;
    }
    if (!onButton)
        return false;
    // A double click on the button is two clicks, not a jump to the photo.
    m_pressed = index;
    return true;
}

} // namespace pelorin
