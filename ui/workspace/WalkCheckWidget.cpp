// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkCheckWidget.h"

#include "WalkCheckModel.h"
#include "WalkFixDelegate.h"

#include <QHeaderView>

namespace pelorin {

WalkCheckWidget::WalkCheckWidget(QWidget *parent)
    : QTreeView(parent)
    , m_model(new WalkCheckModel(this)) {
    setObjectName(QStringLiteral("WalkCheck"));
    setModel(m_model);
    auto *fixes = new WalkFixDelegate(this);
    setItemDelegateForColumn(WalkCheckModel::FixColumn, fixes);
    // Sizing the columns to their contents would measure every line at every change.
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setStretchLastSection(true);
    header()->resizeSection(WalkCheckModel::PhotoColumn, 220);
    header()->resizeSection(WalkCheckModel::DirectionColumn, 110);
    header()->resizeSection(WalkCheckModel::OtherColumn, 160);
    setRootIsDecorated(true);
    // Photos named by a camera differ at the end: cut in the middle, as the photo block does.
    setTextElideMode(Qt::ElideMiddle);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setMouseTracking(true); // the button under the mouse lights up

    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &parent, int first, int last) {
                if (!parent.isValid())
                    expandGroups(first, last);
            });
    connect(m_model, &QAbstractItemModel::modelReset, this,
            [this] { expandGroups(0, m_model->rowCount() - 1); });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &group) {
        const QVariant kind = group.data(WalkCheckModel::KindRole);
        if (kind.isValid())
            m_collapsed[size_t(kind.toInt())] = true;
    });
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &group) {
        const QVariant kind = group.data(WalkCheckModel::KindRole);
        if (kind.isValid())
            m_collapsed[size_t(kind.toInt())] = false;
    });
    connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex &index) {
        const WalkFinding *finding = m_model->finding(index);
        // A page whose photo is gone has nothing to open.
        if (finding && finding->photo >= 0)
            emit findingActivated(finding->photo, finding->direction);
        else if (!finding && !index.parent().isValid())
            setExpanded(index.siblingAtColumn(0), !isExpanded(index.siblingAtColumn(0)));
    });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (const WalkFinding *finding = m_model->finding(current))
                    emit findingSelected(*finding);
            });
    connect(fixes, &WalkFixDelegate::fixClicked, this, [this](const QModelIndex &index) {
        if (const WalkFinding *finding = m_model->finding(index))
            emit returnLinkRequested(finding->photo, finding->direction);
    });
}

void WalkCheckWidget::showFindings(const PhotoTable &table,
                                   const std::vector<WalkFinding> &findings) {
    m_model->setFindings(table, findings);
}

void WalkCheckWidget::forgetFindings() {
    m_model->clear();
}

QModelIndex WalkCheckWidget::findingIndex(int n, int column) const {
    return m_model->findingIndex(n, column);
}

void WalkCheckWidget::expandGroups(int first, int last) {
    for (int row = first; row <= last; ++row) {
        const QModelIndex group = m_model->index(row, 0);
        setFirstColumnSpanned(row, {}, true);
        const QVariant kind = group.data(WalkCheckModel::KindRole);
        if (kind.isValid())
            setExpanded(group, !m_collapsed[size_t(kind.toInt())]);
    }
}

} // namespace pelorin
