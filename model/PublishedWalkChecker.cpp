// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishedWalkChecker.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "TextFlag.h"
#include "WalkChecker.h"

#include <algorithm>
#include <tuple>

namespace pelorin {

bool PublishedWalkChecker::Result::isBroken() const {
    return std::any_of(findings.begin(), findings.end(), [](const WalkFinding &finding) {
        return finding.kind != WalkFinding::DeadEnd;
    });
}

PublishedWalkChecker::Result PublishedWalkChecker::check(const PhotoTable &table, int start) {
    Result result;
    std::vector<bool> deadEnd(size_t(table.count()), false);
    std::vector<bool> linksDropped(size_t(table.count()), false);
    for (WalkFinding &finding : WalkChecker::check(table, start)) {
        switch (finding.kind) {
        case WalkFinding::Broken:
            linksDropped[size_t(finding.photo)] = true;
            result.findings.push_back(std::move(finding));
            break;
        case WalkFinding::DeadEnd:
            deadEnd[size_t(finding.photo)] = true;
            result.findings.push_back(std::move(finding));
            break;
        case WalkFinding::DamagedPage:
        case WalkFinding::Unreachable:
            result.findings.push_back(std::move(finding));
            break;
        default:
            break;
        }
    }
    // A page whose every link was dropped leads the visitor nowhere: a dead end of the site,
    // though not of the walk in the folder.
    const auto targets = WalkChecker::linkTargets(table);
    for (int n = 0; n < table.count(); ++n) {
        if (!linksDropped[size_t(n)] || deadEnd[size_t(n)] || !isOn(table.at(n).HasPage) ||
            table.pageFaults().contains(n))
            continue;
        const auto &to = targets[size_t(n)];
        if (std::none_of(to.begin(), to.end(), [&table, n](int target) {
                return target >= 0 && target != n && isOn(table.at(target).HasPage);
            }))
            result.findings.push_back({WalkFinding::DeadEnd, n, -1, -1, QString()});
    }
    std::stable_sort(result.findings.begin(), result.findings.end(),
                     [](const WalkFinding &a, const WalkFinding &b) {
                         return std::tie(a.kind, a.photo) < std::tie(b.kind, b.photo);
                     });
    for (int n = 0; n < table.count(); ++n)
        if (isOn(table.at(n).HasPage) && !table.at(n).PhotoFile.isEmpty())
            ++result.pages;
    result.reachable =
        result.pages - int(std::count_if(result.findings.begin(), result.findings.end(),
                                         [](const WalkFinding &finding) {
                                             return finding.kind == WalkFinding::Unreachable;
                                         }));
    return result;
}

QStringList PublishedWalkChecker::lines(const PhotoTable &table, const Result &result) {
    QStringList lines;
    for (const WalkFinding &finding : result.findings) {
        const QString &photo = table.at(finding.photo).PhotoFile;
        switch (finding.kind) {
        case WalkFinding::Broken:
            lines << QStringLiteral("%1, «%2»: ссылка на %3 убрана — этой страницы нет в "
                                    "опубликованной прогулке")
                         .arg(photo, directionTitle(finding.direction), finding.otherPage);
            break;
        case WalkFinding::DamagedPage:
            lines << QStringLiteral("%1: страница %2 не прочитана целиком — её ссылки не "
                                    "опубликованы")
                         .arg(photo, finding.otherPage);
            break;
        case WalkFinding::DeadEnd:
            lines << QStringLiteral("%1: тупик — со страницы никуда не уйти").arg(photo);
            break;
        default:
            lines
                << QStringLiteral("%1: из начала прогулки до этой фотографии не дойти").arg(photo);
            break;
        }
    }
    return lines;
}

QString PublishedWalkChecker::reachText(const Result &result) {
    return QStringLiteral("из начала доступно %1 из %2").arg(result.reachable).arg(result.pages);
}

} // namespace pelorin
