// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkDocument.h"

#include <functional>

namespace pelorin::test {

// Gives document its own work again with edit made to the table, as a scan of its folder
// would bring it from pages written by hand, the photos' pictures of pixelSizes (by photo
// index; an invalid size for none): the current photo stays, the undo history starts anew.
inline void reloadWork(WalkDocument &document, const std::vector<QSize> &pixelSizes,
                       const std::function<void(PhotoTable &)> &edit) {
    ScanResult work = document.work();
    work.pixelSizes = pixelSizes;
    edit(work.table);
    document.load(document.folder(), std::move(work));
}

// The same, every photo keeping its picture.
inline void reloadWork(WalkDocument &document, const std::function<void(PhotoTable &)> &edit) {
    reloadWork(document, document.work().pixelSizes, edit);
}

} // namespace pelorin::test
