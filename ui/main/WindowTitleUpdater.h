// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QWidget;

namespace pelorin {

class WalkDocument;

// The window's title names the program and the folder of the work, and marks it "[*]"
// (modified) while any photo has changes that are not saved, whatever made or undid them;
// a folder opened only to look at is said to be so.
class WindowTitleUpdater : public QObject {
    Q_OBJECT
public:
    WindowTitleUpdater(const WalkDocument &document, QWidget &window);

    void update();

private:
    const WalkDocument &m_document;
    QWidget &m_window;
};

} // namespace pelorin
