// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace pelorin {

// The head and tail templates as the program starts with them. The main window fills its
// template panes from here, and a run without a window uses them as they are.
class PageTemplates {
public:
    // The six lines the head template pane starts with.
    static QStringList startHead();

    // The two lines that mark every page as made by this program; start-up appends them to
    // the head template.
    static QStringList generatorCommentLines();

    // The head template after start-up: startHead() followed by generatorCommentLines().
    static QStringList startUpHead();

    // The two lines the tail template pane starts with.
    static QStringList startTail();
};

} // namespace pelorin
