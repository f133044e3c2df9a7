// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QTreeView>
#include <array>
#include <vector>

namespace pelorin {

class PhotoTable;
class WalkCheckModel;

// The lower-pane view "Проверка прогулки": the findings of the walk check, one line each,
// grouped by kind with their counts. A one-way line carries the return link command, a
// button drawn in its last column.
class WalkCheckWidget : public QTreeView {
    Q_OBJECT
public:
    explicit WalkCheckWidget(QWidget *parent = nullptr);

    // Shows findings, changing only the lines that differ from those shown.
    void showFindings(const PhotoTable &table, const std::vector<WalkFinding> &findings);
    // Forgets the lines shown: the photo indexes now mean other photos.
    void forgetFindings();

    WalkCheckModel *checkModel() const { return m_model; }
    // The line of finding n, counting the lines under every group from the top.
    QModelIndex findingIndex(int n, int column = 0) const;

signals:
    // A line was double-clicked: the photo to make current and the cell to frame (-1 none).
    void findingActivated(int photo, int direction);
    // A line was chosen.
    void findingSelected(const WalkFinding &finding);
    // The return link button of a one-way line was pressed.
    void returnLinkRequested(int photo, int direction);

private:
    void expandGroups(int first, int last);

    WalkCheckModel *m_model;
    // The kinds whose groups the user closed; they stay closed as lines come and go.
    std::array<bool, WalkFinding::KindCount> m_collapsed{};
};

} // namespace pelorin
