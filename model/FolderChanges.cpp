// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChanges.h"

#include "FolderSnapshot.h"

namespace pelorin {

namespace {

void compare(const QMap<QString, FileStamp> &before, const QMap<QString, FileStamp> &after,
             QStringList &added, QStringList &removed, QStringList &changed) {
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        const auto old = before.constFind(it.key());
        if (old == before.cend())
            added << it.key();
        else if (!old->sameAs(*it))
            changed << it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            removed << it.key();
    }
}

} // namespace

FolderChanges FolderChanges::between(const FolderSnapshot &before, const FolderSnapshot &after) {
    FolderChanges changes;
    compare(before.photos, after.photos, changes.addedPhotos, changes.removedPhotos,
            changes.changedPhotos);
    compare(before.pages, after.pages, changes.addedPages, changes.removedPages,
            changes.changedPages);
    return changes;
}

bool FolderChanges::photosChanged() const {
    return !addedPhotos.isEmpty() || !removedPhotos.isEmpty() || !changedPhotos.isEmpty();
}

bool FolderChanges::isEmpty() const {
    return !photosChanged() && addedPages.isEmpty() && removedPages.isEmpty() &&
           changedPages.isEmpty();
}

} // namespace pelorin
