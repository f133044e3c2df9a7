// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReturnLinkOffer.h"

#include "Direction.h"
#include "ReturnLinkBuilder.h"
#include "TextFlag.h"
#include "WalkDocument.h"
#include "WidgetBuilder.h"

#include <QAction>
#include <QStatusBar>

namespace pelorin {

ReturnLinkOffer::ReturnLinkOffer(WalkDocument &document, QStatusBar &statusBar, QAction &action)
    : QObject(&action)
    , m_document(document)
    , m_statusBar(statusBar)
    , m_action(&action) {
    // Off, with the tool tip naming its key, until a link is made.
    withdraw();
    connect(m_action, &QAction::triggered, this, &ReturnLinkOffer::addReturnLink);
    connect(&m_document, &WalkDocument::returnLinkAdded, this, &ReturnLinkOffer::announce);
    connect(&m_document, &WalkDocument::recordChanged, this, &ReturnLinkOffer::recheck);
    connect(&m_document, &WalkDocument::workReset, this, &ReturnLinkOffer::recheck);
}

void ReturnLinkOffer::offer(int photo, int direction) {
    const PhotoTable &table = m_document.table();
    if (photo < 0 || photo >= table.count() || direction < 0 || direction >= DirectionCount) {
        withdraw();
        return;
    }
    const ReturnLinkBuilder::Verdict verdict = ReturnLinkBuilder::check(table, photo, direction);
    m_photo = photo;
    m_direction = direction;
    m_target = table.at(photo).LinkPhoto[direction];
    const bool canAdd = verdict.refusal == ReturnLinkBuilder::Refusal::None;
    showVerdict(verdict.reason, canAdd);
    // A pair that already goes both ways needs no word.
    if (canAdd)
        say(QStringLiteral("Добавить обратную ссылку %1? Ctrl+R")
                .arg(directionTitle(oppositeDirection(direction))));
    else if (verdict.refusal != ReturnLinkBuilder::Refusal::LinksBack)
        say(QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason));
}

void ReturnLinkOffer::showVerdict(const QString &reason, bool canAdd) {
    m_action->setEnabled(canAdd);
    m_action->setToolTip(hint(canAdd ? QString() : reason));
}

void ReturnLinkOffer::recheck() {
    if (m_photo < 0)
        return;
    const PhotoTable &table = m_document.table();
    if (m_photo >= table.count() || !isOn(table.at(m_photo).LinkOn[m_direction]) ||
        table.at(m_photo).LinkPhoto[m_direction] != m_target) {
        withdraw();
        if (!m_said.isEmpty() && m_statusBar.currentMessage() == m_said)
            m_statusBar.clearMessage();
        return;
    }
    const ReturnLinkBuilder::Verdict verdict =
        ReturnLinkBuilder::check(table, m_photo, m_direction);
    showVerdict(verdict.reason, verdict.refusal == ReturnLinkBuilder::Refusal::None);
}

void ReturnLinkOffer::say(const QString &message) {
    m_said = message;
    m_statusBar.showMessage(message);
}

void ReturnLinkOffer::withdraw() {
    m_photo = -1;
    m_direction = -1;
    m_target.clear();
    m_action->setEnabled(false);
    m_action->setToolTip(hint(QString()));
}

QString ReturnLinkOffer::hint(const QString &reason) const {
    const QString command = WidgetBuilder::toolTipWithKey(m_action->text().remove(QLatin1Char('&')),
                                                          m_action->shortcut());
    return reason.isEmpty() ? command : QStringLiteral("%1: нельзя, %2").arg(command, reason);
}

int ReturnLinkOffer::addReturnLink() {
    const PhotoTable &table = m_document.table();
    if (m_photo < 0 || m_photo >= table.count())
        return -1;
    const int photo = m_photo;
    const int direction = m_direction;
    withdraw();
    const ReturnLinkBuilder::Verdict verdict = ReturnLinkBuilder::check(table, photo, direction);
    if (verdict.refusal != ReturnLinkBuilder::Refusal::None) {
        say(QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason));
        return -1;
    }
    return m_document.addReturnLink(photo, direction);
}

void ReturnLinkOffer::announce(int photo, int direction, int target) {
    const PhotoTable &table = m_document.table();
    m_statusBar.showMessage(QStringLiteral("%1 ведёт %2 обратно к %3")
                                .arg(table.at(target).PhotoFile,
                                     directionTitle(oppositeDirection(direction)).toLower(),
                                     table.at(photo).PhotoFile));
}

} // namespace pelorin
