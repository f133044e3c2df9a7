// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderChanges.h"
#include "FolderSnapshot.h"

#include <QObject>
#include <QString>
#include <optional>

class QFileSystemWatcher;
class QTimer;

namespace pelorin {

// Notices photos and pages that another program adds, removes or changes in the folder
// the window works on. The system reports a burst of changes (an editor saving, a file
// manager copying); the folder is looked at once the burst has settled, and compared with
// what it held before. A folder that cannot be listed for a moment (its rights changed and
// back, a disk busy) is no folder emptied: the failure is told, nothing is taken for gone,
// and the folder is looked at again once SettleTime has passed, until it can be listed.
class FolderWatcher : public QObject {
    Q_OBJECT
public:
    // How long the folder must be quiet before it is looked at.
    static constexpr int SettleTime = 300; // milliseconds

    explicit FolderWatcher(QObject *parent = nullptr);

    // Watches folder from now on, its files as they are now being the known ones.
    void watch(const QString &folder, const QString &photoMask, const QString &pageMask);
    void stop();
    QString folder() const { return m_folder; }

    // Photos (bare names) whose own changes are heard as well, until the next watch(): ones
    // a listing could not read whole may still be being written in place, which changes no
    // folder entry.
    void watchPhotos(const QStringList &names);

    // The program wrote page name itself: as it is now, it is known.
    void acknowledgePage(const QString &name);

    // Compares the folder with the known files now, reports changes and knows them since.
    void look();
    // The last look could not list the folder; another is coming.
    bool isRetrying() const { return m_retrying; }

signals:
    void folderChanged(const FolderChanges &changes);
    // The folder could not be listed (message names it and says why); it is tried again.
    void listingFailed(const QString &message);

private:
    // Pages edited in place change no folder entry: each page is watched as well.
    void watchPages();
    // The folder as it is now, or nothing when it cannot be listed: then the failure is told
    // once and a look is coming.
    std::optional<FolderSnapshot> takeSnapshot();

    QFileSystemWatcher *m_watcher;
    QTimer *m_settle;
    QString m_folder;
    QString m_photoMask;
    QString m_pageMask;
    FolderSnapshot m_known;
    // The folder could not be listed when it was first watched: its files are not known.
    bool m_unknown = false;
    bool m_retrying = false;
};

} // namespace pelorin
