// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkChecker.h"
#include "WalkFinding.h"

#include <QObject>
#include <optional>
#include <vector>

namespace pelorin {

class PhotoTable;

// Keeps the findings of the walk that the photo table holds up to date for the views that
// show them. Edits ask for a check; the check runs once the event that asked is done, so
// that it sees the whole edit and several asks make one check. After edits of single
// records only what they can change is checked again.
class WalkWatcher : public QObject {
    Q_OBJECT
public:
    explicit WalkWatcher(const PhotoTable &table, QObject *parent = nullptr);

    const std::vector<WalkFinding> &findings() const { return m_findings; }
    // The kinds found for each photo, one bit per WalkFinding::Kind, by photo index.
    const std::vector<unsigned> &kindsByPhoto() const { return m_kindsByPhoto; }

    // The photo the walk begins with, -1 for none.
    int start() const { return m_start; }
    void setStart(int photo);

    // After photo's record changed.
    void recordChanged(int photo);
    // Checks the whole walk again (the table was filled anew, say).
    void scheduleCheck();
    void check();

signals:
    void checked();

private:
    void schedule();

    const PhotoTable &m_table;
    std::optional<WalkChecker> m_checker; // made by the first check
    std::vector<int> m_changed;
    bool m_checkAll = true;
    std::vector<WalkFinding> m_findings;
    std::vector<unsigned> m_kindsByPhoto;
    int m_start = -1;
    bool m_scheduled = false;
};

} // namespace pelorin
