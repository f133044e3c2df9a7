// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringList>

class QMainWindow;
class QSplitter;

namespace pelorin {

// What the window remembers between runs, in the desktop's usual config place (QSettings:
// ~/.config/pelorin/pelorin.conf): its size, position and state, the position of every
// splitter it holds, the folders loaded last and whether every link gets its return link. The work
// itself stays in the pages. A value that cannot be read, or a folder that is gone, is ignored; a
// file that cannot be written is no error.
class LayoutSettings {
public:
    static constexpr int RecentFolderCount = 5;

    // Puts back the size, position, state and splitters saved by saveLayout; what is
    // missing or unreadable keeps the window's own start-up value. Returns the splitters
    // put back.
    static QList<QSplitter *> restoreLayout(QMainWindow &window);
    // notKept, when given, is a splitter whose position the user has not chosen: it is not
    // remembered, and forgotten if it was.
    static void saveLayout(const QMainWindow &window, const QSplitter *notKept = nullptr);

    // The folders loaded last, the newest first, those that still exist.
    static QStringList recentFolders();
    // The newest of recentFolders(), empty when there is none.
    static QString lastFolder();
    // Records a loaded folder as the newest.
    static void addRecentFolder(const QString &folder);

    // The user's choice "Всегда добавлять обратные ссылки", off until chosen.
    static bool alwaysAddReturnLinks();
    static void setAlwaysAddReturnLinks(bool on);
};

} // namespace pelorin
