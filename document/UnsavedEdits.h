// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileStamp.h"
#include "PageSaveChecker.h"
#include "PhotoRecord.h"

#include <QStringList>
#include <optional>
#include <vector>

namespace pelorin {

class WalkDocument;

// The work not saved yet, carried over a new listing of the folder: each modified record
// by its photo's file name, with what was known of its photo and page when they were read
// (so that a page changed on disk meanwhile is still asked about before it is replaced),
// and the photo open for editing with its page text.
class UnsavedEdits {
public:
    // What restore() could not carry over.
    struct Restored {
        QStringList lostEdits; // photos whose edits are lost as they are gone from the folder
        QString closedPhoto;   // the open photo, when it is gone and so no longer open
        QString failure;       // why the open photo's page could not be read again
    };

    static UnsavedEdits take(const WalkDocument &document);

    // Puts the edits back into document, loaded again, for the photos it still has (by file
    // name, wherever they are now); their links find their photos by page name again. The
    // photo that was open is current again with its page text: the text as it was when it
    // holds edits or its page is unchanged on disk, else the page as it is now.
    Restored restore(WalkDocument &document) const;

    // No record with unsaved edits is carried.
    bool isEmpty() const { return m_kept.empty(); }

private:
    struct Kept {
        PhotoRecord record;
        PageSaveChecker::Entry known;
    };
    // Puts the open photo back as current; false when the document no longer has it.
    bool reopen(WalkDocument &document, QString &failure) const;

    std::vector<Kept> m_kept;
    QString m_openPhoto; // file name; empty when none was open
    QString m_pageText;
    bool m_pageTextTyped = false;
    bool m_openModified = false;
    std::optional<FileStamp> m_openPage; // its page as it was read
};

} // namespace pelorin
