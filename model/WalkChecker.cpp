#include "WalkChecker.h"

#include "PageNames.h"
#include "PhotoTable.h"
#include "TextFlag.h"

#include <QHash>
#include <QList>
#include <array>

namespace pelorin {

namespace {

struct Link {
    int target = -1; // -1: broken
    bool stale = false;
};

// Where the links of a table lead: the photos by page base name, built once per check.
class LinkResolver {
public:
    explicit LinkResolver(const PhotoTable &table)
        : m_table(table) {
        for (int n = 0; n < table.count(); ++n)
            m_photosByBaseName[pageBaseName(table.at(n).PhotoFile)].append(n);
    }

    Link resolve(int photo, int direction) const {
        const PhotoRecord &record = m_table.at(photo);
        const QString &page = record.LinkPage[direction];
        if (page.isEmpty())
            return {};
        const auto found = m_photosByBaseName.constFind(pageBaseName(page));
        if (found == m_photosByBaseName.constEnd())
            return {};
        const QList<int> &photos = found.value();
        bool ok = false;
        const int named = record.LinkPhoto[direction].toInt(&ok, 10);
        // Photos sharing a base name share one page: LinkPhoto picks among them.
        if (ok && photos.contains(named))
            return {named, false};
        return {photos.constFirst(), true};
    }

private:
    const PhotoTable &m_table;
    QHash<QString, QList<int>> m_photosByBaseName;
};

} // namespace

std::vector<WalkFinding> WalkChecker::check(const PhotoTable &table, int start) {
    const int count = table.count();
    const LinkResolver resolver(table);
    std::vector<std::array<Link, DirectionCount>> links(static_cast<size_t>(count));
    std::vector<bool> linksOn(size_t(count), false);
    std::vector<bool> reached(size_t(count), false);
    for (int n = 0; n < count; ++n) {
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(table.at(n).LinkOn[d]))
                continue;
            linksOn[size_t(n)] = true;
            const Link link = resolver.resolve(n, d);
            links[size_t(n)][size_t(d)] = link;
            if (link.target >= 0 && link.target != n)
                reached[size_t(link.target)] = true;
        }
    }
    const auto leadsTo = [&](int from, int to) {
        if (!linksOn[size_t(from)])
            return false;
        for (int d = 0; d < DirectionCount; ++d)
            if (isOn(table.at(from).LinkOn[d]) && links[size_t(from)][size_t(d)].target == to)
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
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(record.LinkOn[d]))
                continue;
            const Link &link = links[size_t(n)][size_t(d)];
            if (link.target < 0) {
                add({WalkFinding::Broken, n, d, -1, record.LinkPage[d]});
                continue;
            }
            if (link.stale)
                add({WalkFinding::Stale, n, d, link.target, QString()});
            if (link.target != n && !leadsTo(link.target, n))
                add({WalkFinding::OneWay, n, d, link.target, QString()});
        }
        if (hasPage && !linksOn[size_t(n)])
            add({WalkFinding::DeadEnd, n, -1, -1, QString()});
        if (hasPage && !reached[size_t(n)] && n != start)
            add({WalkFinding::Unreachable, n, -1, -1, QString()});
        if (!hasPage)
            add({WalkFinding::NoPage, n, -1, -1, QString()});
    }

    std::vector<WalkFinding> findings;
    for (std::vector<WalkFinding> &kind : byKind)
        findings.insert(findings.end(), kind.begin(), kind.end());
    return findings;
}

int WalkChecker::linkTarget(const PhotoTable &table, int photo, int direction) {
    if (!isOn(table.at(photo).LinkOn[direction]))
        return -1;
    return LinkResolver(table).resolve(photo, direction).target;
}

std::vector<std::array<int, DirectionCount>> WalkChecker::linkTargets(const PhotoTable &table) {
    const LinkResolver resolver(table);
    std::vector<std::array<int, DirectionCount>> targets(static_cast<size_t>(table.count()));
    for (int n = 0; n < table.count(); ++n)
        for (int d = 0; d < DirectionCount; ++d)
            targets[size_t(n)][size_t(d)] =
                isOn(table.at(n).LinkOn[d]) ? resolver.resolve(n, d).target : -1;
    return targets;
}

} // namespace pelorin
