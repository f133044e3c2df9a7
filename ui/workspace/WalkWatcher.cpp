// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkWatcher.h"

#include "PhotoTable.h"

#include <QTimer>

namespace pelorin {

WalkWatcher::WalkWatcher(const PhotoTable &table, QObject *parent)
    : QObject(parent)
    , m_table(table) {}

void WalkWatcher::setStart(int photo) {
    m_start = photo;
    scheduleCheck();
}

void WalkWatcher::recordChanged(int photo) {
    m_changed.push_back(photo);
    schedule();
}

void WalkWatcher::scheduleCheck() {
    m_checkAll = true;
    schedule();
}

void WalkWatcher::schedule() {
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, &WalkWatcher::check);
}

void WalkWatcher::check() {
    m_scheduled = false;
    // A check of the whole walk starts from the table as it is now: the table may have
    // been emptied since the last check, and the start with it.
    if (!m_checker || m_checkAll) {
        m_checker.emplace(m_table, m_start);
    } else {
        for (const int photo : m_changed)
            m_checker->recordChanged(photo);
    }
    m_checkAll = false;
    m_changed.clear();
    m_findings = m_checker->findings();
    m_kindsByPhoto.assign(size_t(m_table.count()), 0u);
    for (const WalkFinding &finding : m_findings)
        if (finding.photo >= 0) // a page whose photo is gone has no thumbnail
            m_kindsByPhoto[size_t(finding.photo)] |= 1u << finding.kind;
    emit checked();
}

} // namespace pelorin
