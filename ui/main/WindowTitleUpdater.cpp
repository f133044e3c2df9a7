// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowTitleUpdater.h"

#include "WalkDocument.h"

#include <QDir>
#include <QWidget>

namespace pelorin {

WindowTitleUpdater::WindowTitleUpdater(const WalkDocument &document, QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_window(window) {
    // Every edit, undo and save changes a record; a scan replaces the work.
    connect(&document, &WalkDocument::recordChanged, this, &WindowTitleUpdater::update);
    connect(&document, &WalkDocument::pageSaved, this, &WindowTitleUpdater::update);
    connect(&document, &WalkDocument::workReset, this, &WindowTitleUpdater::update);
    update();
}

void WindowTitleUpdater::update() {
    const QString folder = m_document.folder();
    // Before a folder is loaded there is nothing to save.
    const QString title =
        folder.isEmpty() ? QStringLiteral("Pelorin")
                         : QStringLiteral("Pelorin — %1[*]").arg(QDir::toNativeSeparators(folder));
    m_window.setWindowTitle(m_document.isReadOnly() ? title + QStringLiteral(" — только просмотр")
                                                    : title);
    m_window.setWindowModified(m_document.hasUnsavedWork());
}

} // namespace pelorin
