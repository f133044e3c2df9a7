// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QTreeWidget>
#include <vector>

namespace pelorin {

class PhotoTable;

// The lower-pane view "Проверка прогулки": the findings of the walk check, one line each,
// grouped by kind with their counts. A one-way line carries the return link command.
class WalkCheckWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit WalkCheckWidget(QWidget *parent = nullptr);

    void showFindings(const PhotoTable &table, const std::vector<WalkFinding> &findings);

    // The item of finding n of the last showFindings, for tests.
    QTreeWidgetItem *findingItem(int n) const;

signals:
    // A line was double-clicked: the photo to make current and the cell to frame (-1 none).
    void findingActivated(int photo, int direction);
    // A line was chosen.
    void findingSelected(const WalkFinding &finding);
    // The return link button of a one-way line was pressed.
    void returnLinkRequested(int photo, int direction);

private:
    const WalkFinding *findingOf(const QTreeWidgetItem *item) const;

    std::vector<WalkFinding> m_findings;
    std::vector<QTreeWidgetItem *> m_items;
};

} // namespace pelorin
