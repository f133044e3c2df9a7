// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

namespace pelorin {

class FolderSnapshot;

// What changed in a folder between two snapshots, by bare name in name order.
struct FolderChanges {
    QStringList addedPhotos, removedPhotos, changedPhotos;
    QStringList addedPages, removedPages, changedPages;

    static FolderChanges between(const FolderSnapshot &before, const FolderSnapshot &after);
    bool isEmpty() const;
    bool photosChanged() const;
};

} // namespace pelorin
