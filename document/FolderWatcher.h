// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderChanges.h"
#include "FolderSnapshot.h"

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace pelorin {

// Notices photos and pages that another program adds, removes or changes in the folder
// the window works on. The system reports a burst of changes (an editor saving, a file
// manager copying); the folder is looked at once the burst has settled, and compared with
// what it held before.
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

signals:
    void folderChanged(const FolderChanges &changes);

private:
    // Pages edited in place change no folder entry: each page is watched as well.
    void watchPages();

    QFileSystemWatcher *m_watcher;
    QTimer *m_settle;
    QString m_folder;
    QString m_photoMask;
    QString m_pageMask;
    FolderSnapshot m_known;
};

} // namespace pelorin
