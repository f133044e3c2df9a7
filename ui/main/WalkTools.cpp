// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkTools.h"

#include "DirectionCellWidget.h"
#include "LinkEditor.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewPaneWidget.h"
#include "ReturnLinkOffer.h"
#include "WalkCheckWidget.h"
#include "WalkMapWidget.h"
#include "WalkWatcher.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Resources of a static library are registered by hand, outside any namespace.
static void initWalkPictures() {
    Q_INIT_RESOURCE(WalkPictures);
}

namespace pelorin {

WalkTools::WalkTools(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_watcher(new WalkWatcher(window.document().table(), this))
    , m_offer(new ReturnLinkOffer(window.document(), *window.statusBar(), window))
    , m_checkView(new WalkCheckWidget)
    , m_mapView(new WalkMapWidget) {
    initWalkPictures();
    m_window.addLowerPaneView(m_checkView);
    m_window.addLowerPaneView(m_mapView);
    m_mapView->setThumbnailSource([this](int photo) {
        const PhotoBlockWidget *block = m_window.photoBlock();
        return photo < block->count() ? block->thumbnail(photo) : QImage();
    });
    buildMenus();

    connect(m_watcher, &WalkWatcher::checked, this, &WalkTools::showFindings);
    // Every change of a record, an undo as much as an edit or a save.
    connect(&m_window.document(), &WalkDocument::recordChanged, m_watcher,
            &WalkWatcher::recordChanged);
    connect(m_window.linkEditor(), &LinkEditor::linkDropped, m_offer,
            [this](int photo, int direction, int) { m_offer->offer(photo, direction); });
    connect(&m_window, &MainWindow::workspaceRebuilt, this, [this] {
        // The photo indexes now mean other photos.
        m_offer->withdraw();
        m_mapView->forgetThumbnails();
    });
    // Choosing a photo, whatever the way, changes the one the map frames.
    connect(&m_window.document(), &WalkDocument::currentPhotoChanged, m_watcher,
            &WalkWatcher::scheduleCheck);
    connect(&m_window.document(), &WalkDocument::startPhotoChanged, m_watcher,
            &WalkWatcher::setStart);
    connect(m_mapView, &WalkMapWidget::photoActivated, this,
            [this](int photo) { goToFinding(photo, -1); });

    connect(m_checkView, &WalkCheckWidget::findingActivated, this, &WalkTools::goToFinding);
    connect(m_checkView, &WalkCheckWidget::findingSelected, this,
            [this](const WalkFinding &finding) {
                if (finding.kind == WalkFinding::OneWay)
                    m_offer->offer(finding.photo, finding.direction);
            });
    connect(m_checkView, &WalkCheckWidget::returnLinkRequested, this,
            [this](int photo, int direction) {
                m_offer->offer(photo, direction);
                m_offer->AddReturnLink();
            });
    m_watcher->check();
}

void WalkTools::buildMenus() {
    QMenuBar *bar = m_window.menuBar();
    // Between "Правка" and "Настройка".
    QAction *settings = m_window.settingsAction();

    QMenu *edit = m_window.editMenu();
    edit->addSeparator();
    edit->addAction(m_offer->action());
    edit->addSeparator();
    QAction *start = edit->addAction(QStringLiteral("&Начать прогулку с этой фотографии"));
    start->setObjectName(QStringLiteral("Menu_WalkStart"));
    connect(start, &QAction::triggered, this, &WalkTools::markStart);

    auto *view = new QMenu(QStringLiteral("&Вид"), bar);
    view->setObjectName(QStringLiteral("Menu_View"));
    // The way back to the photo block, also while no photo is current and its tool button
    // is disabled.
    QAction *photos = view->addAction(QStringLiteral("&Фотографии"));
    photos->setObjectName(QStringLiteral("Menu_View_Photos"));
    connect(photos, &QAction::triggered, &m_window, &MainWindow::showPhotoBlock);
    QAction *check = view->addAction(QStringLiteral("&Проверка прогулки"));
    check->setObjectName(QStringLiteral("Menu_View_WalkCheck"));
    connect(check, &QAction::triggered, this, &WalkTools::showCheckView);
    QAction *map = view->addAction(QStringLiteral("&Схема прогулки"));
    map->setObjectName(QStringLiteral("Menu_View_WalkMap"));
    connect(map, &QAction::triggered, this, &WalkTools::showMapView);
    QAction *saveMap = view->addAction(QStringLiteral("Сохранить с&хему…"));
    saveMap->setObjectName(QStringLiteral("Menu_SaveWalkMap"));
    connect(saveMap, &QAction::triggered, this, &WalkTools::saveMap);
    // How the photo is shown above.
    view->addSeparator();
    view->addActions(m_window.previewPane()->zoomActions());
    bar->insertMenu(settings, view);
    // The map's own menu offers saving where the map is.
    m_mapView->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mapView->addAction(saveMap);

    m_checkButton =
        addToolButton(QStringLiteral("button_WalkCheck"), QStringLiteral("Проверка прогулки"),
                      QStringLiteral("check-walk"), check);
    m_mapButton = addToolButton(QStringLiteral("button_WalkMap"), QStringLiteral("Схема прогулки"),
                                QStringLiteral("walk-map"), map);
}

QToolButton *WalkTools::addToolButton(const QString &name, const QString &hint,
                                      const QString &picture, QAction *action) {
    QToolBar *bar = m_window.toolBar();
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    // Like the window's own tool buttons, out of the Tab chain.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    button->setIcon(QIcon(QStringLiteral(":/walk/%1.svg").arg(picture)));
    action->setIcon(button->icon());
    button->setFixedSize(25, 22);
    connect(button, &QToolButton::clicked, action, &QAction::trigger);
    bar->addWidget(button);
    return button;
}

void WalkTools::showCheckView() {
    m_watcher->check();
    m_window.showLowerPaneView(m_checkView);
}

void WalkTools::showMapView() {
    m_watcher->check();
    m_window.showLowerPaneView(m_mapView);
    redrawMap();
}

void WalkTools::saveMap() {
    if (m_mapStale)
        redrawMap();
    QFileDialog dialog(&m_window, QStringLiteral("Сохранить схему"), m_window.workFolder());
    dialog.setObjectName(QStringLiteral("SaveWalkMapDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(
        {QStringLiteral("Рисунок PNG (*.png)"), QStringLiteral("Рисунок SVG (*.svg)")});
    dialog.setDefaultSuffix(QStringLiteral("png"));
    dialog.selectFile(QStringLiteral("схема.png"));
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("svg")) ? QStringLiteral("svg")
                                                                      : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    m_mapView->saveMap(path);
    m_window.statusBar()->showMessage(QStringLiteral("Схема прогулки записана в %1").arg(path));
}

void WalkTools::redrawMap() {
    m_mapView->showWalk(m_window.document().table(), m_watcher->findings(), m_watcher->start());
    m_mapStale = false;
}

void WalkTools::markStart() {
    const PhotoTable &table = m_window.document().table();
    if (!m_window.document().hasOpenPhoto())
        return;
    m_window.document().setStartPhoto(table.CurrentPhoto);
    m_window.statusBar()->showMessage(
        QStringLiteral("Прогулка начинается с %1").arg(table.at(table.CurrentPhoto).PhotoFile));
}

void WalkTools::goToFinding(int photo, int direction) {
    m_window.photoSelector()->ImageListFotoBlockDblClick(photo);
    if (direction >= 0)
        m_window.linkEditor()->ImageListHrefBlockClick(m_window.hrefCell(direction));
}

void WalkTools::showFindings() {
    m_checkView->showFindings(m_window.document().table(), m_watcher->findings());
    m_window.photoBlock()->setBadges(m_watcher->kindsByPhoto());
    // A hidden map waits until it is shown.
    m_mapStale = true;
    if (m_mapView->isVisible())
        redrawMap();
}

} // namespace pelorin
