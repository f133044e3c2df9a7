// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

class WalkDocument;
struct FolderChanges;

// Brings the work up to what another program changed in its folder: the record of a
// photo without unsaved edits is read again from its page as the page is now (added,
// changed or removed); a record with unsaved edits is kept, and its save will ask before
// it replaces the page. Photos added, removed or replaced take a new listing of the folder,
// which the window makes once the folder is quiet; the text returned says it is coming.
// A record read again takes the undo history with it when the history holds its edits.
class FolderChangeApplier {
public:
    // Returns what happened, in Russian, naming the files; empty when nothing concerned
    // the work.
    static QString apply(WalkDocument &document, const FolderChanges &changes);
};

} // namespace pelorin
