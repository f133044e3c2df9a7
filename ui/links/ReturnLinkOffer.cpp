// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReturnLinkOffer.h"

#include "Direction.h"
#include "RecordEditCommand.h"
#include "ReturnLinkBuilder.h"
#include "WalkChecker.h"
#include "WalkDocument.h"

#include <QAction>
#include <QStatusBar>

namespace pelorin {

ReturnLinkOffer::ReturnLinkOffer(WalkDocument &document, QUndoStack &history, QStatusBar &statusBar,
                                 QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_history(history)
    , m_statusBar(statusBar)
    , m_action(new QAction(QStringLiteral("О&братная ссылка"), &window)) {
    m_action->setObjectName(QStringLiteral("Menu_ReturnLink"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_action->setEnabled(false);
    connect(m_action, &QAction::triggered, this, &ReturnLinkOffer::AddReturnLink);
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

int ReturnLinkOffer::AddReturnLink() {
    const PhotoTable &table = m_document.table();
    if (m_photo < 0 || m_photo >= table.count())
        return -1;
    const int photo = m_photo;
    const int direction = m_direction;
    const int back = oppositeDirection(direction);
    withdraw();
    if (!ReturnLinkBuilder::canAdd(table, photo, direction)) {
        m_statusBar.showMessage(
            QStringLiteral(
                "Обратную ссылку к %1 добавить нельзя: ссылка уже есть или клетка занята")
                .arg(table.at(photo).PhotoFile));
        return -1;
    }
    const int target = WalkChecker::linkTarget(table, photo, direction);
    RecordEditCommand::apply(m_history, m_document, target,
                             QStringLiteral("обратная ссылка %1").arg(directionTitle(back)),
                             [&] { m_document.addReturnLink(photo, direction); });
    m_statusBar.showMessage(QStringLiteral("%1 ведёт %2 обратно к %3")
                                .arg(table.at(target).PhotoFile, directionTitle(back).toLower(),
                                     table.at(photo).PhotoFile));
    emit returnLinkAdded(target);
    return target;
}

void ReturnLinkOffer::linkDropped(int photo, int direction) {
    offer(photo, direction);
    if (m_photo >= 0 && m_document.settings().AlwaysAddReturnLinks)
        AddReturnLink();
}

} // namespace pelorin
