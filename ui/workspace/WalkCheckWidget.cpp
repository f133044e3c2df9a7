// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkCheckWidget.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "ReturnLinkBuilder.h"
#include "WalkBadgePainter.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QToolButton>
#include <array>

namespace pelorin {

namespace {

constexpr int FindingRole = Qt::UserRole;

enum Column { PhotoColumn, DirectionColumn, OtherColumn, CommandColumn };

QString groupTitle(int kind) {
    static const QString titles[WalkFinding::KindCount] = {
        QStringLiteral("Ссылки на несуществующие страницы"),
        QStringLiteral("Непрочитанные и повреждённые страницы"),
        QStringLiteral("Устаревшие ссылки"),
        QStringLiteral("Ссылки на саму себя"),
        QStringLiteral("Односторонние ссылки"),
        QStringLiteral("Тупики"),
        QStringLiteral("Недостижимые фотографии"),
        QStringLiteral("Фотографии без страницы"),
        QStringLiteral("Страницы без фотографии")};
    return titles[kind];
}

QIcon badgeIcon(WalkFinding::Kind kind) {
    QPixmap pixmap(WalkBadgePainter::BadgeSize + 2, WalkBadgePainter::BadgeSize + 2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    WalkBadgePainter::paint(painter, pixmap.rect(), 1u << kind);
    return QIcon(pixmap);
}

} // namespace

WalkCheckWidget::WalkCheckWidget(QWidget *parent)
    : QTreeWidget(parent) {
    setObjectName(QStringLiteral("WalkCheck"));
    setColumnCount(4);
    setHeaderLabels({QStringLiteral("Фотография"), QStringLiteral("Направление"),
                     QStringLiteral("Куда ведёт"), QString()});
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(false);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        const WalkFinding *finding = findingOf(item);
        // A page whose photo is gone has nothing to open.
        if (finding && finding->photo >= 0)
            emit findingActivated(finding->photo, finding->direction);
        else if (!finding)
            item->setExpanded(!item->isExpanded());
    });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (const WalkFinding *finding = findingOf(item))
            emit findingSelected(*finding);
    });
}

void WalkCheckWidget::showFindings(const PhotoTable &table,
                                   const std::vector<WalkFinding> &findings) {
    // Groups the user had closed stay closed.
    std::array<bool, WalkFinding::KindCount> collapsed{};
    for (int i = 0; i < topLevelItemCount(); ++i) {
        const QVariant kind = topLevelItem(i)->data(0, FindingRole);
        if (kind.isValid())
            collapsed[size_t(kind.toInt())] = !topLevelItem(i)->isExpanded();
    }
    clear();
    m_findings = findings;
    m_items.assign(findings.size(), nullptr);
    if (findings.empty()) {
        auto *none = new QTreeWidgetItem(this, {QStringLiteral("Ошибок в прогулке нет")});
        none->setFlags(Qt::ItemIsEnabled);
        return;
    }
    std::array<QTreeWidgetItem *, WalkFinding::KindCount> groups{};
    std::array<int, WalkFinding::KindCount> counts{};
    for (size_t n = 0; n < findings.size(); ++n) {
        const WalkFinding &finding = findings[n];
        QTreeWidgetItem *&group = groups[size_t(finding.kind)];
        if (!group) {
            group = new QTreeWidgetItem(this);
            group->setIcon(0, badgeIcon(finding.kind));
            group->setData(0, FindingRole, int(finding.kind));
            group->setFirstColumnSpanned(true);
        }
        ++counts[size_t(finding.kind)];
        const QString other =
            finding.other >= 0 ? table.at(finding.other).PhotoFile : finding.otherPage;
        auto *item = new QTreeWidgetItem(
            group, {finding.photo >= 0 ? table.at(finding.photo).PhotoFile : QString(),
                    finding.direction >= 0 ? directionTitle(finding.direction) : QString(), other});
        item->setData(0, FindingRole, qlonglong(n));
        m_items[n] = item;
        if (finding.kind == WalkFinding::OneWay) {
            auto *button = new QToolButton;
            button->setText(QStringLiteral("Обратная ссылка"));
            // A button that looks like one, which says why when it cannot add the link.
            button->setObjectName(QStringLiteral("ReturnLinkButton"));
            const ReturnLinkBuilder::Verdict verdict =
                ReturnLinkBuilder::check(table, finding.photo, finding.direction);
            button->setToolTip(
                verdict.refusal == ReturnLinkBuilder::Refusal::None
                    ? QStringLiteral("Добавить ссылку %1 с %2 обратно на %3 (Ctrl+R)")
                          .arg(directionTitle(oppositeDirection(finding.direction)), other,
                               table.at(finding.photo).PhotoFile)
                    : QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason));
            const int photo = finding.photo;
            const int direction = finding.direction;
            connect(button, &QToolButton::clicked, this,
                    [this, photo, direction] { emit returnLinkRequested(photo, direction); });
            // Held at the left of its column, next to the line it acts on.
            auto *cell = new QWidget;
            auto *row = new QHBoxLayout(cell);
            row->setContentsMargins(0, 0, 0, 0);
            row->addWidget(button);
            row->addStretch();
            setItemWidget(item, CommandColumn, cell);
        }
    }
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind) {
        QTreeWidgetItem *group = groups[size_t(kind)];
        if (!group)
            continue;
        group->setText(0, QStringLiteral("%1: %2").arg(groupTitle(kind)).arg(counts[size_t(kind)]));
        group->setToolTip(0, WalkBadgePainter::title(WalkFinding::Kind(kind)));
        group->setExpanded(!collapsed[size_t(kind)]);
    }
}

QTreeWidgetItem *WalkCheckWidget::findingItem(int n) const {
    return n >= 0 && size_t(n) < m_items.size() ? m_items[size_t(n)] : nullptr;
}

const WalkFinding *WalkCheckWidget::findingOf(const QTreeWidgetItem *item) const {
    // Group lines hold their kind; only lines under a group hold a finding.
    if (!item || !item->parent())
        return nullptr;
    const qlonglong n = item->data(0, FindingRole).toLongLong();
    return n >= 0 && size_t(n) < m_findings.size() ? &m_findings[size_t(n)] : nullptr;
}

} // namespace pelorin
