#pragma once

#include <QString>

namespace pelorin {

// One fault of a walk, found by WalkChecker. It names the photo it concerns, the direction
// where the fault lies (-1 when it concerns the photo as a whole) and the other photo of the
// link (-1 when there is none; a broken link names only the page it leads to).
struct WalkFinding {
    // In the order the findings are reported.
    enum Kind { Broken, Stale, OneWay, DeadEnd, Unreachable, NoPage };
    static constexpr int KindCount = 6;

    Kind kind = Broken;
    int photo = -1;
    int direction = -1;
    int other = -1;
    QString otherPage; // a broken link's LinkPage, which names no photo of the folder

    // The English word a script filters by: "broken", "stale", "one-way", "dead-end",
    // "unreachable", "no-page".
    static QString kindWord(Kind kind);

    bool operator==(const WalkFinding &) const = default;
};

} // namespace pelorin
