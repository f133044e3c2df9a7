// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkCheckModel.h"

#include "Direction.h"
#include "PhotoTable.h"
#include "ReturnLinkBuilder.h"
#include "WalkBadgePainter.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <tuple>

namespace pelorin {

namespace {

// Lines below a group carry their group's kind plus one; group lines carry 0.
constexpr quintptr TopLevel = 0;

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
        QStringLiteral("Страницы без фотографии"),
        QStringLiteral("Ещё не сохранено")};
    return titles[kind];
}

QIcon badgeIcon(int kind) {
    static std::array<QIcon, WalkFinding::KindCount> icons;
    QIcon &icon = icons[size_t(kind)];
    if (icon.isNull()) {
        QPixmap pixmap(WalkBadgePainter::BadgeSize + 2, WalkBadgePainter::BadgeSize + 2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        WalkBadgePainter::paint(painter, pixmap.rect(), 1u << kind);
        painter.end();
        icon = QIcon(pixmap);
    }
    return icon;
}

// The order of the lines within a group; two findings that compare equal are the same.
bool before(const WalkFinding &a, const WalkFinding &b) {
    return std::tie(a.photo, a.direction, a.other, a.otherPage) <
           std::tie(b.photo, b.direction, b.other, b.otherPage);
}

} // namespace

WalkCheckModel::WalkCheckModel(QObject *parent)
    : QAbstractItemModel(parent) {}

void WalkCheckModel::setFindings(const PhotoTable &table,
                                 const std::vector<WalkFinding> &findings) {
    m_table = &table;
    std::array<std::vector<WalkFinding>, WalkFinding::KindCount> groups;
    for (const WalkFinding &finding : findings)
        groups[size_t(finding.kind)].push_back(finding);
    const bool none = findings.empty();
    if (m_noneShown && !none) {
        beginRemoveRows({}, 0, 0);
        m_noneShown = false;
        endRemoveRows();
    }
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind) {
        std::vector<WalkFinding> &group = groups[size_t(kind)];
        if (!std::is_sorted(group.begin(), group.end(), before))
            std::stable_sort(group.begin(), group.end(), before);
        updateGroup(kind, std::move(group));
    }
    if (none && !m_noneShown) {
        beginInsertRows({}, 0, 0);
        m_noneShown = true;
        endInsertRows();
    }
}

void WalkCheckModel::clear() {
    beginResetModel();
    for (std::vector<WalkFinding> &group : m_groups)
        group.clear();
    m_noneShown = false;
    endResetModel();
}

// Walks the old lines and the new ones side by side, both in the order of before(), and
// removes and inserts the runs that differ.
void WalkCheckModel::updateGroup(int kind, std::vector<WalkFinding> findings) {
    std::vector<WalkFinding> &lines = m_groups[size_t(kind)];
    if (lines.empty() && findings.empty())
        return;
    if (lines.empty()) {
        int row = 0;
        while (row < WalkFinding::KindCount && groupKind(row) < kind)
            ++row;
        beginInsertRows({}, row, row);
        lines = std::move(findings);
        endInsertRows();
        return;
    }
    const int row = groupRow(kind);
    if (findings.empty()) {
        beginRemoveRows({}, row, row);
        lines.clear();
        endRemoveRows();
        return;
    }
    const QModelIndex group = index(row, 0);
    const size_t countBefore = lines.size();
    size_t i = 0;
    size_t j = 0;
    while (i < lines.size() || j < findings.size()) {
        if (j == findings.size() || (i < lines.size() && before(lines[i], findings[j]))) {
            size_t end = i;
            while (end < lines.size() && (j == findings.size() || before(lines[end], findings[j])))
                ++end;
            beginRemoveRows(group, int(i), int(end) - 1);
            lines.erase(lines.begin() + qsizetype(i), lines.begin() + qsizetype(end));
            endRemoveRows();
        } else if (i == lines.size() || before(findings[j], lines[i])) {
            size_t end = j;
            while (end < findings.size() && (i == lines.size() || before(findings[end], lines[i])))
                ++end;
            beginInsertRows(group, int(i), int(i + end - j) - 1);
            lines.insert(lines.begin() + qsizetype(i), findings.begin() + qsizetype(j),
                         findings.begin() + qsizetype(end));
            endInsertRows();
            i += end - j;
            j = end;
        } else {
            ++i;
            ++j;
        }
    }
    if (lines.size() != countBefore)
        emit dataChanged(group, group, {Qt::DisplayRole});
}

int WalkCheckModel::groupRow(int kind) const {
    if (m_groups[size_t(kind)].empty())
        return -1;
    int row = 0;
    for (int k = 0; k < kind; ++k)
        row += m_groups[size_t(k)].empty() ? 0 : 1;
    return row;
}

int WalkCheckModel::groupKind(int row) const {
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind) {
        if (m_groups[size_t(kind)].empty())
            continue;
        if (row-- == 0)
            return kind;
    }
    return WalkFinding::KindCount;
}

const WalkFinding *WalkCheckModel::finding(const QModelIndex &index) const {
    if (!index.isValid() || index.internalId() == TopLevel)
        return nullptr;
    const std::vector<WalkFinding> &group = m_groups[size_t(index.internalId() - 1)];
    return size_t(index.row()) < group.size() ? &group[size_t(index.row())] : nullptr;
}

QModelIndex WalkCheckModel::findingIndex(int n, int column) const {
    if (n < 0)
        return {};
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind) {
        const int count = int(m_groups[size_t(kind)].size());
        if (n < count)
            return index(n, column, index(groupRow(kind), 0));
        n -= count;
    }
    return {};
}

QModelIndex WalkCheckModel::index(int row, int column, const QModelIndex &parent) const {
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, TopLevel);
    return createIndex(row, column, quintptr(groupKind(parent.row()) + 1));
}

QModelIndex WalkCheckModel::parent(const QModelIndex &child) const {
    if (!child.isValid() || child.internalId() == TopLevel)
        return {};
    return createIndex(groupRow(int(child.internalId() - 1)), 0, TopLevel);
}

int WalkCheckModel::rowCount(const QModelIndex &parent) const {
    if (!parent.isValid()) {
        int groups = m_noneShown ? 1 : 0;
        for (const std::vector<WalkFinding> &group : m_groups)
            groups += group.empty() ? 0 : 1;
        return groups;
    }
    if (parent.internalId() != TopLevel || parent.column() != 0 || m_noneShown)
        return 0;
    return int(m_groups[size_t(groupKind(parent.row()))].size());
}

int WalkCheckModel::columnCount(const QModelIndex &) const {
    return ColumnCount;
}

QVariant WalkCheckModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (const WalkFinding *found = finding(index))
        return findingData(*found, index.column(), role);
    if (m_noneShown)
        return index.column() == PhotoColumn && role == Qt::DisplayRole
                   ? QStringLiteral("Ошибок в прогулке нет")
                   : QVariant();
    return index.column() == PhotoColumn ? groupData(groupKind(index.row()), role) : QVariant();
}

QVariant WalkCheckModel::groupData(int kind, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return QStringLiteral("%1: %2").arg(groupTitle(kind)).arg(m_groups[size_t(kind)].size());
    case Qt::DecorationRole:
        return badgeIcon(kind);
    case Qt::ToolTipRole:
        return WalkBadgePainter::title(WalkFinding::Kind(kind));
    case KindRole:
        return kind;
    default:
        return {};
    }
}

QVariant WalkCheckModel::findingData(const WalkFinding &finding, int column, int role) const {
    const QString other = finding.other >= 0 ? photoName(finding.other) : finding.otherPage;
    if (role == Qt::DisplayRole) {
        switch (column) {
        case PhotoColumn:
            return photoName(finding.photo);
        case DirectionColumn:
            return finding.direction >= 0 ? directionTitle(finding.direction) : QString();
        case OtherColumn:
            return other;
        default:
            return {};
        }
    }
    if (column != FixColumn || finding.kind != WalkFinding::OneWay)
        return {};
    // The button names the direction of the link it adds, which the line does not show.
    if (role == FixRole)
        return QStringLiteral("Обратно: %1")
            .arg(directionTitle(oppositeDirection(finding.direction)));
    if (role == Qt::ToolTipRole) {
        // Says why before the button is pressed, when the return link cannot be added.
        const ReturnLinkBuilder::Verdict verdict =
            ReturnLinkBuilder::check(*m_table, finding.photo, finding.direction);
        if (verdict.refusal != ReturnLinkBuilder::Refusal::None)
            return QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason);
        return QStringLiteral("Добавить ссылку %1 с %2 обратно на %3 (Ctrl+R)")
            .arg(directionTitle(oppositeDirection(finding.direction)), other,
                 photoName(finding.photo));
    }
    return {};
}

QString WalkCheckModel::photoName(int photo) const {
    return photo >= 0 && m_table && photo < m_table->count() ? m_table->at(photo).PhotoFile
                                                             : QString();
}

QVariant WalkCheckModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case PhotoColumn:
        return QStringLiteral("Фотография");
    case DirectionColumn:
        return QStringLiteral("Направление");
    case OtherColumn:
        return QStringLiteral("Куда ведёт");
    default:
        return QString();
    }
}

Qt::ItemFlags WalkCheckModel::flags(const QModelIndex &index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // The line saying there are no faults cannot be chosen.
    if (m_noneShown)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace pelorin
