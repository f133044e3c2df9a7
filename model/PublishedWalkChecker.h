// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QStringList>
#include <vector>

namespace pelorin {

class PhotoTable;

// Checks a walk as a visitor walks its published site from the start page: the links that
// lead nowhere (their photo was deleted or left out, so the link is dropped from the site),
// the pages whose links could not be read (they are published without them), the photos no
// path from the start reaches, islands included, and the dead ends. What a site is for the
// user (the links of the photo block that only wait for a save) plays no part: the table is
// the walk as published.
class PublishedWalkChecker {
public:
    struct Result {
        // Broken, DamagedPage, DeadEnd and Unreachable findings, by kind, then photo.
        std::vector<WalkFinding> findings;
        int pages = 0;     // the photos of the walk: those whose HasPage is on
        int reachable = 0; // of them, those a visitor reaches from the start

        // A link was dropped, a page lost its links or a photo cannot be reached: the site
        // is not the walk the user made.
        bool isBroken() const;
    };

    // table: the walk as published, its photos those with HasPage on. start: the photo the
    // walk begins with; -1 for its first photo.
    static Result check(const PhotoTable &table, int start);

    // One line per finding, naming the photo and the direction, for the user.
    static QStringList lines(const PhotoTable &table, const Result &result);
    // «из начала доступно 31 из 33».
    static QString reachText(const Result &result);
};

} // namespace pelorin
