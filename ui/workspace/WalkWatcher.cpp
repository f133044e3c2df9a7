#include "WalkWatcher.h"

#include "PhotoTable.h"
#include "WalkChecker.h"

#include <QTimer>

namespace pelorin {

WalkWatcher::WalkWatcher(const PhotoTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table) {}

void WalkWatcher::setStart(int photo) {
    m_start = photo;
    scheduleCheck();
}

void WalkWatcher::scheduleCheck() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &WalkWatcher::check);
}

void WalkWatcher::check() {
    m_scheduled = false;
    m_findings = WalkChecker::check(m_table, m_start);
    m_kindsByPhoto.assign(size_t(m_table.count()), 0u);
    for (const WalkFinding &finding : m_findings)
        if (finding.photo >= 0) // a page whose photo is gone has no thumbnail
            m_kindsByPhoto[size_t(finding.photo)] |= 1u << finding.kind;
    emit checked();
}

} // namespace pelorin
