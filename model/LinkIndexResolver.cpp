// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkIndexResolver.h"

#include "PageNames.h"
#include "PhotoTable.h"
#include "TextFlag.h"

namespace pelorin {

LinkIndexResolver::LinkIndexResolver(const PhotoTable &table)
    : m_table(table) {
    for (int n = 0; n < table.count(); ++n)
        m_photosByBaseName[pageBaseName(table.at(n).PhotoFile)].append(n);
}

QList<int> LinkIndexResolver::photosOf(const QString &page) const {
    if (page.isEmpty())
        return {};
    return m_photosByBaseName.value(pageBaseName(page));
}

LinkIndexResolver::Target LinkIndexResolver::target(int photo, int direction) const {
    const PhotoRecord &record = m_table.at(photo);
    const QList<int> photos = photosOf(record.LinkPage[direction]);
    if (photos.isEmpty())
        return {};
    bool ok = false;
    const int named = record.LinkPhoto[direction].toInt(&ok, 10);
    // Photos sharing a base name share one page: LinkPhoto picks among them.
    if (ok && photos.contains(named))
        return {named, false};
    return {photos.constFirst(), true};
}

void LinkIndexResolver::repair(PhotoTable &table) {
    const LinkIndexResolver resolver(table);
    for (int n = 0; n < table.count(); ++n) {
        PhotoRecord &record = table.at(n);
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(record.LinkOn[d]))
                continue;
            const QList<int> photos = resolver.photosOf(record.LinkPage[d]);
            const Target target = resolver.target(n, d);
            // Among photos sharing the page, a wrong index cannot tell which was meant.
            if (target.stale && photos.size() > 1)
                continue;
            record.LinkPhoto[d] = QString::number(target.photo);
        }
    }
}

} // namespace pelorin
