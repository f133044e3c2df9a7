// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace pelorin {

// Pages of the walk left behind when their photo was deleted or renamed: the visitor can
// still reach them, and they show a photo that is gone.
class OrphanPageFinder {
public:
    // The entries of pageFiles (bare names in folder) whose page base name is that of no
    // entry of photoFiles and that carry the program's data block marker. A page of the
    // user's own (no marker) is none of the walk's; one that cannot be read is left out, as
    // whether it is one cannot be told.
    static QStringList find(const QString &folder, const QStringList &photoFiles,
                            const QStringList &pageFiles);
};

} // namespace pelorin
