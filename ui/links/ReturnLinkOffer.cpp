#include "ReturnLinkOffer.h"

#include "Direction.h"
#include "DirectionCellWidget.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "ReturnLinkBuilder.h"

#include <QAction>
#include <QStatusBar>

namespace pelorin {

ReturnLinkOffer::ReturnLinkOffer(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_action(new QAction(QStringLiteral("О&братная ссылка"), &window)) {
    m_action->setObjectName(QStringLiteral("Menu_ReturnLink"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_action->setEnabled(false);
    connect(m_action, &QAction::triggered, this, &ReturnLinkOffer::AddReturnLink);
}

void ReturnLinkOffer::offer(int photo, int direction) {
    const PhotoTable &table = m_window.photoTable();
    if (photo < 0 || photo >= table.count() ||
        !ReturnLinkBuilder::canAdd(table, photo, direction)) {
        withdraw();
        return;
    }
    m_photo = photo;
    m_direction = direction;
    m_action->setEnabled(true);
    m_window.statusBar()->showMessage(QStringLiteral("Добавить обратную ссылку %1? Ctrl+R")
                                          .arg(directionTitle(oppositeDirection(direction))));
}

void ReturnLinkOffer::withdraw() {
    m_photo = -1;
    m_direction = -1;
    m_action->setEnabled(false);
}

int ReturnLinkOffer::AddReturnLink() {
    PhotoTable &table = m_window.photoTable();
    if (m_photo < 0 || m_photo >= table.count())
        return -1;
    const int photo = m_photo;
    const int back = oppositeDirection(m_direction);
    const int target = ReturnLinkBuilder::add(table, photo, m_direction);
    withdraw();
    if (target < 0) {
        m_window.statusBar()->showMessage(
            QStringLiteral(
                "Обратную ссылку к %1 добавить нельзя: ссылка уже есть или клетка занята")
                .arg(table.at(photo).PhotoFile));
        return -1;
    }
    // The photo on show got a link: its cells and areas show it.
    if (target == table.CurrentPhoto) {
        if (photo < m_window.photoBlock()->count())
            m_window.hrefCell(back)->setPicture(m_window.photoBlock()->thumbnail(photo));
        m_window.ShowLinkAreas(target);
    }
    m_window.statusBar()->showMessage(QStringLiteral("%1 ведёт %2 обратно к %3")
                                          .arg(table.at(target).PhotoFile,
                                               directionTitle(back).toLower(),
                                               table.at(photo).PhotoFile));
    emit returnLinkAdded(target);
    return target;
}

void ReturnLinkOffer::linkDropped(int photo, int direction) {
    offer(photo, direction);
    if (m_photo >= 0 && m_window.photoTable().settings().AlwaysAddReturnLinks)
        AddReturnLink();
}

} // namespace pelorin
