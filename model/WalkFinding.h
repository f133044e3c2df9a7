// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// One fault of a walk, found by WalkChecker. It names the photo it concerns (-1 for a page
// whose photo is gone), the direction where the fault lies (-1 when it concerns the photo as
// a whole) and the other photo of the link (-1 when there is none; a broken link names only
// the page it leads to, a page finding only its page).
struct WalkFinding {
    // In the order the findings are reported, the most serious first.
    enum Kind {
        Broken,      // the link leads to a page that does not exist
        DamagedPage, // the photo's page cannot be read, or its data block is damaged
        Stale,       // the stored photo index names another photo than the page
        Self,        // the link leads to the photo's own page
        OneWay,
        DeadEnd, // no link leads away from the page
        Unreachable,
        NoPage,
        OrphanPage, // a page of the walk whose photo is gone
        // The link leads to a photo whose page is not written yet but will be on the next
        // save (the photo has unsaved edits): no fault once saved.
        Pending,
    };
    static constexpr int KindCount = 10;

    Kind kind = Broken;
    int photo = -1;
    int direction = -1;
    int other = -1;
    // The page a broken link leads to, which does not exist; the page of a page finding.
    QString otherPage;

    // The English word a script filters by: "broken", "damaged-page", "stale", "self",
    // "one-way", "dead-end", "unreachable", "no-page", "orphan-page", "pending".
    static QString kindWord(Kind kind);

    bool operator==(const WalkFinding &) const = default;
};

} // namespace pelorin
