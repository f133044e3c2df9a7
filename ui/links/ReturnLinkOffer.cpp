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
    m_action->setEnabled(false);
    connect(m_action, &QAction::triggered, this, &ReturnLinkOffer::addReturnLink);
    connect(&m_document, &WalkDocument::returnLinkAdded, this, &ReturnLinkOffer::announce);
}

void ReturnLinkOffer::offer(int photo, int direction) {
    const PhotoTable &table = m_document.table();
    if (photo < 0 || photo >= table.count() ||
        !ReturnLinkBuilder::canAdd(table, photo, direction)) {
        withdraw();
        return;
    }
    m_photo = photo;
    m_direction = direction;
    m_action->setEnabled(true);
    m_statusBar.showMessage(QStringLiteral("Добавить обратную ссылку %1? Ctrl+R")
                                .arg(directionTitle(oppositeDirection(direction))));
}

void ReturnLinkOffer::withdraw() {
    m_photo = -1;
    m_direction = -1;
    m_action->setEnabled(false);
}

int ReturnLinkOffer::addReturnLink() {
    const PhotoTable &table = m_document.table();
    if (m_photo < 0 || m_photo >= table.count())
        return -1;
    const int photo = m_photo;
    const int direction = m_direction;
    withdraw();
    if (!ReturnLinkBuilder::canAdd(table, photo, direction)) {
        m_statusBar.showMessage(
            QStringLiteral(
                "Обратную ссылку к %1 добавить нельзя: ссылка уже есть или клетка занята")
                .arg(table.at(photo).PhotoFile));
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
