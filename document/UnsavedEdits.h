// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PageSaveChecker.h"
#include "PhotoRecord.h"

#include <QStringList>
#include <vector>

namespace pelorin {

class WalkDocument;

// The edits not saved yet, carried over a new listing of the folder: each modified record
// by its photo's file name, with what was known of its photo and page when they were read
// (so that a page changed on disk meanwhile is still asked about before it is replaced).
class UnsavedEdits {
public:
    static UnsavedEdits take(const WalkDocument &document);

    // Puts the edits back into document, loaded again, for the photos it still has (by file
    // name, wherever they are now); their links find their photos by page name again.
    // Returns the photos whose edits are lost as they are gone from the folder.
    QStringList restore(WalkDocument &document) const;

    bool isEmpty() const { return m_kept.empty(); }

private:
    struct Kept {
        PhotoRecord record;
        PageSaveChecker::Entry known;
    };
    std::vector<Kept> m_kept;
};

} // namespace pelorin
