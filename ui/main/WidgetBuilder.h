// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QKeySequence;
class QSplitter;
class QString;
class QToolButton;
class QWidget;

namespace pelorin {

// The window's building blocks, made alike wherever they appear.
class WidgetBuilder {
public:
    // An empty panel named after its place in the window layout.
    static QWidget *panel(const QString &name, QWidget *parent = nullptr);
    // A splitter that resizes live and never lets a side snap shut.
    static QSplitter *splitter(Qt::Orientation orientation, const QString &name, int handleWidth,
                               QWidget *parent = nullptr);
    // A tool bar button: 25 by 22, raised under the mouse, reached by its key rather than by
    // Tab, where a focused button would act on Space.
    static void styleToolButton(QToolButton *button);
    // A command's tool tip, naming its key when it has one: "Сохранить страницу (Ctrl+S)".
    static QString toolTipWithKey(const QString &text, const QKeySequence &key);
};

} // namespace pelorin
