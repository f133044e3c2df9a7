// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QAbstractItemModel>
#include <array>
#include <vector>

namespace pelorin {

class PhotoTable;

// The findings of the walk check as a tree: one line per kind found, with its count, and
// under it one line per finding. A new set of findings changes only the lines that differ
// from the last one, so that an edit in a walk of ten thousand photos touches a few lines
// and the view keeps its scroll position, selection and closed groups.
class WalkCheckModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { PhotoColumn, DirectionColumn, OtherColumn, FixColumn, ColumnCount };
    // The caption of the fix a finding's line offers in FixColumn, empty for none.
    static constexpr int FixRole = Qt::UserRole;
    // The kind of a group line, as an int.
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit WalkCheckModel(QObject *parent = nullptr);

    // table names the photos of the findings and must outlive the model, or the next
    // setFindings.
    void setFindings(const PhotoTable &table, const std::vector<WalkFinding> &findings);
    // Forgets every line: the photo indexes of the findings now mean other photos.
    void clear();

    // The finding of a line, null for a group line or the line that says there is none.
    const WalkFinding *finding(const QModelIndex &index) const;
    // The line of finding n, counting the findings of every group from the top.
    QModelIndex findingIndex(int n, int column = PhotoColumn) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // The top-level line of kind, or -1 when nothing of that kind was found.
    int groupRow(int kind) const;
    int groupKind(int row) const;
    void updateGroup(int kind, std::vector<WalkFinding> findings);
    QString photoName(int photo) const;
    QVariant findingData(const WalkFinding &finding, int column, int role) const;
    QVariant groupData(int kind, int role) const;

    const PhotoTable *m_table = nullptr;
    std::array<std::vector<WalkFinding>, WalkFinding::KindCount> m_groups;
    // Whether the line saying the walk has no faults is shown; false before any findings.
    bool m_noneShown = false;
};

} // namespace pelorin
