// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkTools.h"

#include "CaptureExifReader.h"
#include "DirectionCellWidget.h"
#include "LinkEditor.h"
#include "LowerPaneWidget.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "ReturnLinkOffer.h"
#include "WalkCheckWidget.h"
#include "WalkMapWidget.h"
#include "WalkWatcher.h"
#include "WindowActions.h"

#include <QAction>
#include <QFileDialog>
#include <QStatusBar>

namespace pelorin {

WalkTools::WalkTools(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_watcher(new WalkWatcher(window.document().table(), this))
    , m_offer(new ReturnLinkOffer(window.document(), *window.statusBar(),
                                  *window.actions().returnLink()))
    , m_checkView(new WalkCheckWidget)
    , m_mapView(new WalkMapWidget) {
    m_window.lowerPane()->addView(m_checkView);
    m_window.lowerPane()->addView(m_mapView);
    // The block's own bytes, shared: the map decodes what it paints.
    m_mapView->setThumbnailSource([this](int photo) -> WalkMapWidget::Thumbnail {
        const PhotoBlockWidget *block = m_window.photoBlock();
        if (photo >= block->count())
            return {};
        const PhotoBlockCanvas::Thumbnail &kept = block->entry(photo);
        return {kept.compressed, kept.kept};
    });
    m_mapView->setCaptureSource([this] {
        const WalkDocument &document = m_window.document();
        return CaptureExifReader::readPhotos(document.folder(), document.table());
    });
    connect(m_mapView, &WalkMapWidget::layoutModeChanged, this, &WalkTools::redrawMap);
    connectActions();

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
        m_mapView->forgetCaptures();
        m_checkView->forgetFindings();
        m_checkStale = true;
    });
    // Choosing a photo, whatever the way, changes the one the map frames, and nothing that
    // the check finds.
    connect(&m_window.document(), &WalkDocument::currentPhotoChanged, this, &WalkTools::refreshMap);
    connect(&m_window.document(), &WalkDocument::startPhotoChanged, m_watcher,
            &WalkWatcher::setStart);
    connect(m_mapView, &WalkMapWidget::photoActivated, this,
            [this](int photo) { goToFinding(photo, -1); });

    // A view that waited while hidden catches up when the pane brings it to the front.
    connect(m_window.lowerPane(), &QStackedWidget::currentChanged, this, [this] {
        QWidget *shown = m_window.lowerPane()->currentWidget();
        if (shown == m_checkView && m_checkStale)
            updateCheckView();
        else if (shown == m_mapView && m_mapStale)
            redrawMap();
    });

    connect(m_checkView, &WalkCheckWidget::findingActivated, this, &WalkTools::goToFinding);
    connect(m_checkView, &WalkCheckWidget::findingSelected, this,
            [this](const WalkFinding &finding) {
                if (finding.kind == WalkFinding::OneWay)
                    m_offer->offer(finding.photo, finding.direction);
            });
    connect(m_checkView, &WalkCheckWidget::returnLinkRequested, this,
            [this](int photo, int direction) {
                m_offer->offer(photo, direction);
                m_offer->addReturnLink();
            });
    m_watcher->check();
}

void WalkTools::connectActions() {
    const WindowActions &actions = m_window.actions();
    connect(actions.markWalkStart(), &QAction::triggered, this, &WalkTools::markStart);
    connect(actions.showWalkCheck(), &QAction::triggered, this, &WalkTools::showCheckView);
    connect(actions.showWalkMap(), &QAction::triggered, this, &WalkTools::showMapView);
    connect(actions.saveWalkMap(), &QAction::triggered, this, &WalkTools::saveMap);
    // The map's own menu offers saving where the map is.
    m_mapView->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_mapView->addAction(actions.saveWalkMap());
}

void WalkTools::showCheckView() {
    m_watcher->check();
    m_window.lowerPane()->showView(m_checkView);
    if (m_checkStale)
        updateCheckView();
}

void WalkTools::showMapView() {
    m_watcher->check();
    m_window.lowerPane()->showView(m_mapView);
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
    m_mapView->showWalk(m_window.document().table(), m_watcher->findings(), m_watcher->start(),
                        m_window.document().currentPhoto());
    m_mapStale = false;
}

void WalkTools::markStart() {
    WalkDocument &document = m_window.document();
    if (!document.hasOpenPhoto())
        return;
    const int photo = document.currentPhoto();
    const QString failure = document.markStart(photo);
    m_window.statusBar()->showMessage(
        failure.isEmpty()
            ? QStringLiteral("Прогулка начинается с %1").arg(document.record(photo).PhotoFile)
            : failure);
}

void WalkTools::goToFinding(int photo, int direction) {
    m_window.photoSelector()->openPhoto(photo);
    if (direction >= 0)
        m_window.linkEditor()->clickCell(m_window.hrefCell(direction));
}

void WalkTools::updateCheckView() {
    m_checkView->showFindings(m_window.document().table(), m_watcher->findings());
    m_checkStale = false;
}

void WalkTools::showFindings() {
    m_window.photoBlock()->setBadges(m_watcher->kindsByPhoto());
    // Hidden views wait until they are shown.
    m_checkStale = true;
    if (m_window.lowerPane()->currentWidget() == m_checkView)
        updateCheckView();
    refreshMap();
}

void WalkTools::refreshMap() {
    m_mapStale = true;
    if (m_window.lowerPane()->currentWidget() == m_mapView)
        redrawMap();
}

} // namespace pelorin
