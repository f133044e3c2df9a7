// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include "Direction.h"
#include "LinkIndexResolver.h"

#include <array>
#include <optional>
#include <vector>

namespace pelorin {

class PhotoTable;

// Checks a walk as the photo table holds it, as it will be once the edits are saved. A link
// is a direction whose LinkOn is on; it leads to the photo whose page base name is that of its
// LinkPage, as the page's link does (LinkPhoto serves only to tell a stale link), and it is
// broken when that photo has no page and will get none on the next save. A photo has a page
// when its HasPage flag is on, which the scan sets from the folder's page list and saving
// sets when it writes one; a photo marked Modified gets one on the next save, and a link to
// it while it has none is pending. A photo is unreachable when no path over the links leads
// to it from the start photo (islands of photos that link each other included). The pages
// the table's reader could not read whole, and those whose photo is gone, are findings of
// their own.
//
// A checker keeps the findings of its table up to date edit by edit: after a change of one
// record it checks again only the links whose findings that change can alter (the photo
// itself, the photos its links led to before and lead to now, and the photos that link to
// it); only which photos the start reaches is found anew over the whole walk, a pass over
// the links.
class WalkChecker {
public:
    // Checks table whole. start is the photo the walk begins with; without one (-1, or an
    // index outside the table) the walk begins with its first photo that has a page. table
    // must outlive the checker.
    explicit WalkChecker(const PhotoTable &table, int start = -1);

    // Every finding, ordered by kind, then photo, then direction.
    std::vector<WalkFinding> findings() const;

    // After photo's record changed (links, flags, anything but its file name).
    void recordChanged(int photo);
    void setStart(int start);
    // After the table was filled anew, or its photos renamed: checks it whole again.
    void checkAll();

    // Every finding of table, checked whole.
    static std::vector<WalkFinding> check(const PhotoTable &table, int start = -1);

    // The photo that direction of photo leads to (whether it has a page or not), or -1 when
    // the link is off or its page names no photo of the folder.
    static int linkTarget(const PhotoTable &table, int photo, int direction);
    // linkTarget of every photo and direction at once, by photo index.
    static std::vector<std::array<int, DirectionCount>> linkTargets(const PhotoTable &table);
    // The same, finding the pages by resolver, made for table.
    static std::vector<std::array<int, DirectionCount>>
    linkTargets(const PhotoTable &table, const LinkIndexResolver &resolver);

private:
    // Where each direction of a photo leads; target -1 when the link is off or broken.
    using Links = std::array<LinkIndexResolver::Target, DirectionCount>;

    Links resolveLinks(int photo) const;
    bool leadsTo(int from, int to) const;
    // The photo has a page, or gets one on the next save.
    bool hasPageOnceSaved(int photo) const;
    int startPhoto() const;
    // Which photos a visitor reaches from the start photo.
    void reach();
    // The findings of one photo, from the links as resolved; every kind that concerns a
    // single photo is found here.
    std::vector<WalkFinding> checkPhoto(int photo) const;
    void linkFrom(int photo, const Links &links, int change);

    const PhotoTable &m_table;
    int m_start;
    // Finds photos by their page names; built anew by checkAll, as edits keep file names.
    std::optional<LinkIndexResolver> m_resolver;
    std::vector<Links> m_links;
    // The other photos whose links lead to each photo, once per link.
    std::vector<std::vector<int>> m_linkedFrom;
    std::vector<std::vector<WalkFinding>> m_findings;
    std::vector<bool> m_reached;
};

} // namespace pelorin
