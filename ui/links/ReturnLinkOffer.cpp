// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReturnLinkOffer.h"

#include "Direction.h"
#include "ReturnLinkBuilder.h"
#include "WalkDocument.h"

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
}

void ReturnLinkOffer::offer(int photo, int direction) {
    const PhotoTable &table = m_document.table();
    if (photo < 0 || photo >= table.count() || direction < 0 || direction >= DirectionCount) {
        withdraw();
        return;
    }
    const ReturnLinkBuilder::Verdict verdict = ReturnLinkBuilder::check(table, photo, direction);
    if (verdict.refusal != ReturnLinkBuilder::Refusal::None) {
        withdraw();
        // The command says why it is off; a pair that already goes both ways needs no word.
        m_action->setToolTip(hint(verdict.reason));
        if (verdict.refusal != ReturnLinkBuilder::Refusal::LinksBack)
            m_statusBar.showMessage(
                QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason));
        return;
    }
    m_photo = photo;
    m_direction = direction;
    m_action->setEnabled(true);
    m_action->setToolTip(hint(QString()));
    m_statusBar.showMessage(QStringLiteral("Добавить обратную ссылку %1? Ctrl+R")
                                .arg(directionTitle(oppositeDirection(direction))));
}

void ReturnLinkOffer::withdraw() {
    m_photo = -1;
    m_direction = -1;
    m_action->setEnabled(false);
    m_action->setToolTip(hint(QString()));
}

QString ReturnLinkOffer::hint(const QString &reason) const {
    const QString command =
        QStringLiteral("%1 (%2)").arg(m_action->text().remove(QLatin1Char('&')),
                                      m_action->shortcut().toString(QKeySequence::NativeText));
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
        m_statusBar.showMessage(
            QStringLiteral("Обратную ссылку добавить нельзя: %1").arg(verdict.reason));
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
