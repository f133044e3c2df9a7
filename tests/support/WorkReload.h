// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkDocument.h"

#include <functional>

namespace pelorin::test {

// Gives document its own work again with edit made to the table, as a scan of its folder
// would bring it from pages written by hand: every photo keeps its picture, the current
// photo stays, the undo history starts anew.
inline void reloadWork(WalkDocument &document, const std::function<void(PhotoTable &)> &edit) {
    ScanResult work = document.work();
    edit(work.table);
    document.load(document.folder(), std::move(work));
}

} // namespace pelorin::test
