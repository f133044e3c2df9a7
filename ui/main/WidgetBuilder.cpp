// SPDX-License-Identifier: GPL-3.0-or-later
#include "WidgetBuilder.h"

#include <QKeySequence>
#include <QSplitter>
#include <QToolButton>

namespace pelorin {

QWidget *WidgetBuilder::panel(const QString &name, QWidget *parent) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QSplitter *WidgetBuilder::splitter(Qt::Orientation orientation, const QString &name,
                                   int handleWidth, QWidget *parent) {
    auto *splitter = new QSplitter(orientation, parent);
    splitter->setObjectName(name);
    splitter->setHandleWidth(handleWidth);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    return splitter;
}

void WidgetBuilder::styleToolButton(QToolButton *button) {
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(25, 22);
}

QString WidgetBuilder::toolTipWithKey(const QString &text, const QKeySequence &key) {
    return key.isEmpty()
               ? text
               : QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText));
}

} // namespace pelorin
