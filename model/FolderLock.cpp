// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace pelorin {

namespace {

// A lock names a process, a host and a program: a few dozen bytes.
constexpr qint64 MaxLockFileSize = 4096;

} // namespace

FolderLock::FolderLock() = default;

FolderLock::~FolderLock() = default;

void FolderLock::unlock() {
    m_lock.reset(); // unlocks and removes the file
    m_folder.clear();
}

bool FolderLock::tryLock(const QString &folder) {
    // One folder reached by two paths (a link) is one folder, with one lock.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QString absolute = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    if (m_lock && m_folder == absolute)
        return true;
    m_holder.clear();
    std::unique_ptr<QLockFile> lock;
    int outcome = tryPath(QDir(absolute).filePath(FileName), lock);
    if (outcome < 0) {
        // A folder on a read-only disk, or one of another user's.
        const QString fallback = fallbackPath(absolute);
        QDir().mkpath(QFileInfo(fallback).path());
        outcome = tryPath(fallback, lock);
    }
    if (outcome <= 0)
        return false;
    m_lock = std::move(lock); // the folder held before is given up
    m_folder = absolute;
    return true;
}

int FolderLock::tryPath(const QString &path, std::unique_ptr<QLockFile> &locked) {
    // The lock file is read before it is taken over: a pipe or a device under its name
    // would hold the window waiting on it, a huge file would fill the memory. No lock can
    // be made there.
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 &&
        (!S_ISREG(status.st_mode) || status.st_size > MaxLockFileSize))
        return -1;
    auto lock = std::make_unique<QLockFile>(path);
    // A window stays open for hours: only a lock whose process is gone is stale, never one
    // that is merely old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) {
        locked = std::move(lock);
        return 1;
    }
    if (lock->error() != QLockFile::LockFailedError)
        return -1;
    qint64 pid = 0;
    QString host, application;
    if (lock->getLockInfo(&pid, &host, &application))
        m_holder = QStringLiteral("процесс %1 (%2) на компьютере %3")
                       .arg(pid)
                       .arg(application.isEmpty() ? QStringLiteral("?") : application,
                            host.isEmpty() ? QStringLiteral("?") : host);
    return 0;
}

QString FolderLock::fallbackPath(const QString &folder) {
    // One folder reached by two paths (a link) is one folder.
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    const QByteArray name =
        QCryptographicHash::hash(
            (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8(),
            QCryptographicHash::Sha1)
            .toHex();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("pelorin/locks/%1.lock").arg(QString::fromLatin1(name)));
}

} // namespace pelorin
