// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatcher.h"

#include "FileError.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QTimer>

namespace pelorin {

FolderWatcher::FolderWatcher(QObject *parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
    , m_settle(new QTimer(this)) {
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleTime);
    connect(m_settle, &QTimer::timeout, this, &FolderWatcher::look);
    const auto settle = [this] {
        m_settle->start();
    };
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, settle);
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, settle);
}

void FolderWatcher::watch(const QString &folder, const QString &photoMask,
                          const QString &pageMask) {
    stop();
    m_folder = folder;
    m_photoMask = photoMask;
    m_pageMask = pageMask;
    m_watcher->addPath(folder);
    const std::optional<FolderSnapshot> now = takeSnapshot();
    m_unknown = !now;
    if (now) {
        m_known = *now;
        watchPages();
    }
}

void FolderWatcher::stop() {
    m_settle->stop();
    const QStringList watched = m_watcher->directories() + m_watcher->files();
    if (!watched.isEmpty())
        m_watcher->removePaths(watched);
    m_folder.clear();
    m_known = FolderSnapshot();
    m_unknown = false;
    m_retrying = false;
}

void FolderWatcher::watchPages() {
    const QDir dir(m_folder);
    QStringList paths;
    for (auto it = m_known.pages.cbegin(); it != m_known.pages.cend(); ++it)
        paths << dir.filePath(it.key());
    // The system's watch limit may refuse some: the folder's own entry still reports
    // pages replaced by renaming, as editors save them.
    for (const QString &watched : m_watcher->files())
        paths.removeOne(watched);
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

void FolderWatcher::watchPhotos(const QStringList &names) {
    if (m_folder.isEmpty())
        return;
    const QDir dir(m_folder);
    QStringList paths;
    for (const QString &name : names)
        paths << dir.filePath(name);
    if (!paths.isEmpty())
        m_watcher->addPaths(paths);
}

void FolderWatcher::acknowledgePage(const QString &name) {
    if (!m_folder.isEmpty())
        m_known.retakePage(m_folder, name);
}

void FolderWatcher::look() {
    if (m_folder.isEmpty())
        return;
    const std::optional<FolderSnapshot> now = takeSnapshot();
    if (!now)
        return;
    // Files not known when the folder was first watched are no change: the work was read
    // from them.
    const FolderChanges changes =
        m_unknown ? FolderChanges() : FolderChanges::between(m_known, *now);
    m_known = *now;
    m_unknown = false;
    watchPages();
    if (!changes.isEmpty())
        emit folderChanged(changes);
}

std::optional<FolderSnapshot> FolderWatcher::takeSnapshot() {
    try {
        std::optional<FolderSnapshot> now = FolderSnapshot::take(m_folder, m_photoMask, m_pageMask);
        m_retrying = false;
        return now;
    } catch (const FileError &error) {
        m_settle->start();
        if (!m_retrying) {
            m_retrying = true;
            emit listingFailed(error.message());
        }
        return std::nullopt;
    }
}

} // namespace pelorin
