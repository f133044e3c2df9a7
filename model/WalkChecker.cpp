#include "WalkChecker.h"

#include "LinkIndexResolver.h"
#include "PhotoTable.h"
#include "TextFlag.h"

#include <array>

namespace pelorin {

std::vector<WalkFinding> WalkChecker::check(const PhotoTable &table, int start) {
    using Link = LinkIndexResolver::Target;
    const int count = table.count();
    const LinkIndexResolver resolver(table);
    std::vector<std::array<Link, DirectionCount>> links(static_cast<size_t>(count));
    std::vector<bool> linksOn(size_t(count), false);
    std::vector<bool> reached(size_t(count), false);
    for (int n = 0; n < count; ++n) {
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(table.at(n).LinkOn[d]))
                continue;
            linksOn[size_t(n)] = true;
            const Link link = resolver.target(n, d);
            links[size_t(n)][size_t(d)] = link;
            if (link.photo >= 0 && link.photo != n)
                reached[size_t(link.photo)] = true;
        }
    }
    const auto leadsTo = [&](int from, int to) {
        if (!linksOn[size_t(from)])
            return false;
        for (int d = 0; d < DirectionCount; ++d)
            if (isOn(table.at(from).LinkOn[d]) && links[size_t(from)][size_t(d)].photo == to)
                return true;
        return false;
    };

    std::array<std::vector<WalkFinding>, WalkFinding::KindCount> byKind;
    const auto add = [&byKind](WalkFinding finding) {
        byKind[size_t(finding.kind)].push_back(std::move(finding));
    };
    for (int n = 0; n < count; ++n) {
        const PhotoRecord &record = table.at(n);
        // The blank record the window holds before any folder is loaded is no photo.
        if (record.PhotoFile.isEmpty())
            continue;
        const bool hasPage = isOn(record.HasPage);
        bool leadsAway = false;
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(record.LinkOn[d]))
                continue;
            const Link &link = links[size_t(n)][size_t(d)];
            if (link.photo == n) {
                add({WalkFinding::Self, n, d, n, QString()});
                continue;
            }
            leadsAway = true;
            // A photo without a page is no place the visitor can get to.
            if (link.photo < 0 || !isOn(table.at(link.photo).HasPage)) {
                add({WalkFinding::Broken, n, d, -1, record.LinkPage[d]});
                continue;
            }
            if (link.stale)
                add({WalkFinding::Stale, n, d, link.photo, QString()});
            // The way back from a page whose links could not be read is not known.
            if (!leadsTo(link.photo, n) && !table.pageFaults().contains(link.photo))
                add({WalkFinding::OneWay, n, d, link.photo, QString()});
        }
        const auto fault = table.pageFaults().constFind(n);
        const bool damaged = fault != table.pageFaults().constEnd();
        if (damaged)
            add({WalkFinding::DamagedPage, n, -1, -1, fault->page});
        // Where the page's links could not be read, none missing is known.
        if (hasPage && !leadsAway && !damaged)
            add({WalkFinding::DeadEnd, n, -1, -1, QString()});
        if (hasPage && !reached[size_t(n)] && n != start)
            add({WalkFinding::Unreachable, n, -1, -1, QString()});
        if (!hasPage)
            add({WalkFinding::NoPage, n, -1, -1, QString()});
    }
    for (const QString &page : table.orphanPages())
        add({WalkFinding::OrphanPage, -1, -1, -1, page});

    std::vector<WalkFinding> findings;
    for (std::vector<WalkFinding> &kind : byKind)
        findings.insert(findings.end(), kind.begin(), kind.end());
    return findings;
}

int WalkChecker::linkTarget(const PhotoTable &table, int photo, int direction) {
    if (!isOn(table.at(photo).LinkOn[direction]))
        return -1;
    return LinkIndexResolver(table).target(photo, direction).photo;
}

std::vector<std::array<int, DirectionCount>> WalkChecker::linkTargets(const PhotoTable &table) {
    const LinkIndexResolver resolver(table);
    std::vector<std::array<int, DirectionCount>> targets(static_cast<size_t>(table.count()));
    for (int n = 0; n < table.count(); ++n)
        for (int d = 0; d < DirectionCount; ++d)
            targets[size_t(n)][size_t(d)] =
                isOn(table.at(n).LinkOn[d]) ? resolver.target(n, d).photo : -1;
    return targets;
}

} // namespace pelorin
