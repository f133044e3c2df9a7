// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkChecker.h"

#include "PhotoTable.h"
#include "TextFlag.h"

#include <algorithm>

namespace pelorin {

WalkChecker::WalkChecker(const PhotoTable &table, int start)
    : m_table(table)
    , m_start(start) {
    checkAll();
}

void WalkChecker::checkAll() {
    const int count = m_table.count();
    m_resolver.emplace(m_table);
    m_links.assign(size_t(count), Links{});
    m_linkedFrom.assign(size_t(count), {});
    for (int n = 0; n < count; ++n) {
        m_links[size_t(n)] = resolveLinks(n);
        linkFrom(n, m_links[size_t(n)], +1);
    }
    m_findings.assign(size_t(count), {});
    for (int n = 0; n < count; ++n)
        m_findings[size_t(n)] = checkPhoto(n);
    reach();
}

void WalkChecker::recordChanged(int photo) {
    if (size_t(m_table.count()) != m_links.size()) {
        checkAll();
        return;
    }
    const Links before = m_links[size_t(photo)];
    linkFrom(photo, before, -1);
    m_links[size_t(photo)] = resolveLinks(photo);
    linkFrom(photo, m_links[size_t(photo)], +1);

    // Whether a link of another photo is one-way depends on where this photo's links lead,
    // and whether a photo is reached on the links that lead to it: the photos linked before
    // and now are checked again. So are the photos that link here, whose findings may say
    // something of the photo their links lead to.
    std::vector<int> affected{photo};
    for (const Links *links : {&before, static_cast<const Links *>(&m_links[size_t(photo)])})
        for (const LinkIndexResolver::Target &link : *links)
            if (link.photo >= 0)
                affected.push_back(link.photo);
    const std::vector<int> &linkers = m_linkedFrom[size_t(photo)];
    affected.insert(affected.end(), linkers.begin(), linkers.end());
    std::sort(affected.begin(), affected.end());
    affected.erase(std::unique(affected.begin(), affected.end()), affected.end());
    for (const int n : affected)
        m_findings[size_t(n)] = checkPhoto(n);
    reach();
}

void WalkChecker::setStart(int start) {
    m_start = start;
    // The table may have been emptied or filled anew since the last check.
    if (size_t(m_table.count()) != m_links.size())
        checkAll();
    else
        reach();
}

bool WalkChecker::hasPageOnceSaved(int photo) const {
    const PhotoRecord &record = m_table.at(photo);
    return !record.PhotoFile.isEmpty() && (isOn(record.HasPage) || isOn(record.Modified));
}

int WalkChecker::startPhoto() const {
    if (m_start >= 0 && m_start < m_table.count() && !m_table.at(m_start).PhotoFile.isEmpty())
        return m_start;
    for (int n = 0; n < m_table.count(); ++n)
        if (hasPageOnceSaved(n))
            return n;
    return -1;
}

void WalkChecker::reach() {
    m_reached.assign(m_links.size(), false);
    const int start = startPhoto();
    if (start < 0)
        return;
    std::vector<int> next{start};
    m_reached[size_t(start)] = true;
    while (!next.empty()) {
        const int photo = next.back();
        next.pop_back();
        for (const LinkIndexResolver::Target &link : m_links[size_t(photo)]) {
            if (link.photo < 0 || m_reached[size_t(link.photo)] || !hasPageOnceSaved(link.photo))
                continue;
            m_reached[size_t(link.photo)] = true;
            next.push_back(link.photo);
        }
    }
}

std::vector<WalkFinding> WalkChecker::findings() const {
    std::array<std::vector<WalkFinding>, WalkFinding::KindCount> byKind;
    for (const std::vector<WalkFinding> &ofPhoto : m_findings)
        for (const WalkFinding &finding : ofPhoto)
            byKind[size_t(finding.kind)].push_back(finding);
    for (size_t n = 0; n < m_reached.size(); ++n)
        if (!m_reached[n] && hasPageOnceSaved(int(n)))
            byKind[size_t(WalkFinding::Unreachable)].push_back(
                {WalkFinding::Unreachable, int(n), -1, -1, QString()});
    for (const QString &page : m_table.orphanPages())
        byKind[size_t(WalkFinding::OrphanPage)].push_back(
            {WalkFinding::OrphanPage, -1, -1, -1, page});
    std::vector<WalkFinding> all;
    for (std::vector<WalkFinding> &kind : byKind)
        all.insert(all.end(), std::make_move_iterator(kind.begin()),
                   std::make_move_iterator(kind.end()));
    return all;
}

WalkChecker::Links WalkChecker::resolveLinks(int photo) const {
    Links links;
    for (int d = 0; d < DirectionCount; ++d)
        if (isOn(m_table.at(photo).LinkOn[d]))
            links[size_t(d)] = m_resolver->target(photo, d);
    return links;
}

void WalkChecker::linkFrom(int photo, const Links &links, int change) {
    for (const LinkIndexResolver::Target &link : links) {
        if (link.photo < 0 || link.photo == photo)
            continue;
        std::vector<int> &linkers = m_linkedFrom[size_t(link.photo)];
        if (change > 0)
            linkers.push_back(photo);
        else
            linkers.erase(std::find(linkers.begin(), linkers.end(), photo));
    }
}

bool WalkChecker::leadsTo(int from, int to) const {
    return std::any_of(m_links[size_t(from)].begin(), m_links[size_t(from)].end(),
                       [to](const LinkIndexResolver::Target &link) { return link.photo == to; });
}

std::vector<WalkFinding> WalkChecker::checkPhoto(int n) const {
    const PhotoRecord &record = m_table.at(n);
    // The blank record the window holds before any folder is loaded is no photo.
    if (record.PhotoFile.isEmpty())
        return {};
    std::vector<WalkFinding> found;
    bool leadsAway = false;
    for (int d = 0; d < DirectionCount; ++d) {
        if (!isOn(record.LinkOn[d]))
            continue;
        const LinkIndexResolver::Target &link = m_links[size_t(n)][size_t(d)];
        if (link.photo == n) {
            found.push_back({WalkFinding::Self, n, d, n, QString()});
            continue;
        }
        leadsAway = true;
        // A photo without a page, and none to come with the next save, is no place the
        // visitor can get to.
        if (link.photo < 0 || !hasPageOnceSaved(link.photo)) {
            found.push_back({WalkFinding::Broken, n, d, -1, record.LinkPage[d]});
            continue;
        }
        if (!isOn(m_table.at(link.photo).HasPage))
            found.push_back({WalkFinding::Pending, n, d, link.photo, QString()});
        if (link.stale)
            found.push_back({WalkFinding::Stale, n, d, link.photo, QString()});
        // The way back from a page whose links could not be read is not known.
        if (!leadsTo(link.photo, n) && !m_table.pageFaults().contains(link.photo))
            found.push_back({WalkFinding::OneWay, n, d, link.photo, QString()});
    }
    const bool hasPage = hasPageOnceSaved(n);
    const auto fault = m_table.pageFaults().constFind(n);
    const bool damaged = fault != m_table.pageFaults().constEnd();
    if (damaged)
        found.push_back({WalkFinding::DamagedPage, n, -1, -1, fault->page});
    // Where the page's links could not be read, none missing is known.
    if (hasPage && !leadsAway && !damaged)
        found.push_back({WalkFinding::DeadEnd, n, -1, -1, QString()});
    if (!hasPage)
        found.push_back({WalkFinding::NoPage, n, -1, -1, QString()});
    return found;
}

std::vector<WalkFinding> WalkChecker::check(const PhotoTable &table, int start) {
    return WalkChecker(table, start).findings();
}

int WalkChecker::linkTarget(const PhotoTable &table, int photo, int direction) {
    if (!isOn(table.at(photo).LinkOn[direction]))
        return -1;
    return LinkIndexResolver(table).target(photo, direction).photo;
}

std::vector<std::array<int, DirectionCount>> WalkChecker::linkTargets(const PhotoTable &table) {
    return linkTargets(table, LinkIndexResolver(table));
}

std::vector<std::array<int, DirectionCount>>
WalkChecker::linkTargets(const PhotoTable &table, const LinkIndexResolver &resolver) {
    std::vector<std::array<int, DirectionCount>> targets(static_cast<size_t>(table.count()));
    for (int n = 0; n < table.count(); ++n)
        for (int d = 0; d < DirectionCount; ++d)
            targets[size_t(n)][size_t(d)] =
                isOn(table.at(n).LinkOn[d]) ? resolver.target(n, d).photo : -1;
    return targets;
}

} // namespace pelorin
