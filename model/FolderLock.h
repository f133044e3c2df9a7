// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <memory>

class QLockFile;

namespace pelorin {

// Tells a window that another window or process works on the same folder. The lock is a
// file ".pelorin.lock" in the folder, or, for a folder that cannot be written, one named
// after the folder in the user's cache (also when a pipe, a device or a huge file stands
// under the lock's name in the folder). It names the process that holds it; a lock left by
// a process that no longer runs (killed, crashed) is taken over. A folder reached through
// a symbolic link is the folder it leads to.
class FolderLock {
public:
    static inline const QString FileName = QStringLiteral(".pelorin.lock");

    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

    // Tries to lock folder; once it holds it, the folder held before is given up. True
    // when this lock holds folder now (also when it held it already); false when another
    // holds it (holderText says who) or no lock could be made anywhere (holderText is then
    // empty), and the folder held before stays held.
    bool tryLock(const QString &folder);
    // Gives up the lock; the folder is no longer held.
    void unlock();
    // The folder held, links resolved; empty for none.
    QString folder() const { return m_folder; }

    // Who holds the folder the last tryLock could not lock, in Russian: "процесс 1234
    // (pelorin) на компьютере host"; empty when it is not known.
    QString holderText() const { return m_holder; }

    // Where the lock of folder is kept when folder itself cannot be written.
    static QString fallbackPath(const QString &folder);

private:
    // 1: locked into locked, 0: held by another, -1: the lock file cannot be made at path.
    int tryPath(const QString &path, std::unique_ptr<QLockFile> &locked);

    std::unique_ptr<QLockFile> m_lock;
    QString m_folder;
    QString m_holder;
};

} // namespace pelorin
