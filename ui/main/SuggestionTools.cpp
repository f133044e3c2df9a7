// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestionTools.h"

#include "CaptureExifReader.h"
#include "DirectionCellWidget.h"
#include "LinkSuggestionGenerator.h"
#include "LowerPaneWidget.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "SuggestionReviewWidget.h"
#include "WalkMapWidget.h"
#include "WalkTools.h"
#include "WindowActions.h"

#include <QAction>
#include <QApplication>
#include <QStatusBar>
#include <algorithm>

namespace pelorin {

SuggestionTools::SuggestionTools(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_review(new SuggestionReviewWidget(window.document())) {
    m_window.lowerPane()->addView(m_review);
    connect(m_window.actions().suggestLinks(), &QAction::triggered, this,
            &SuggestionTools::suggestLinks);

    connect(
        m_review, &SuggestionReviewWidget::photoActivated, this,
        [this](int photo, int direction) { m_window.walkTools()->goToFinding(photo, direction); });
    connect(m_review, &SuggestionReviewWidget::shownChanged, this, [this] {
        showProposalsInCells();
        // The map draws them with the walk; what the check finds stays the same.
        m_window.walkTools()->mapView()->setProposals(m_review->shown());
        m_window.walkTools()->refreshMap();
    });
    connect(&m_window.document(), &WalkDocument::currentPhotoChanged, this,
            &SuggestionTools::showProposalsInCells);
    connectSelection();
}

void SuggestionTools::connectSelection() {
    WalkDocument &document = m_window.document();
    WalkMapWidget *map = m_window.walkTools()->mapView();
    connect(m_window.photoBlock(), &PhotoBlockWidget::selectionRequested, &document,
            &WalkDocument::setSelectedPhotos);
    connect(map, &WalkMapWidget::selectionRequested, &document, &WalkDocument::setSelectedPhotos);
    connect(&document, &WalkDocument::selectionChanged, this, [this, map] {
        const std::vector<int> &chosen = m_window.document().selectedPhotos();
        m_window.photoBlock()->setSelectedPhotos(chosen);
        map->setSelectedPhotos(chosen);
        if (chosen.size() >= 2)
            m_window.statusBar()->showMessage(
                QStringLiteral("Выбрано фотографий: %1. Связи будут предложены только между "
                               "ними; Esc в блоке фотографий снимает выбор")
                    .arg(chosen.size()));
    });
}

void SuggestionTools::showProposalsInCells() {
    const WalkDocument &document = m_window.document();
    const int current = document.hasOpenPhoto() ? document.currentPhoto() : -1;
    const std::vector<LinkSuggestion> &shown = m_review->shown();
    for (int d = 0; d < DirectionCount; ++d) {
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const LinkSuggestion &s) {
            return s.photo == current && s.direction == d;
        });
        if (found == shown.end())
            m_window.hrefCell(d)->setProposal({}, 0);
        else
            m_window.hrefCell(d)->setProposal(m_window.photoBlock()->thumbnail(found->target),
                                              found->confidence);
    }
}

void SuggestionTools::suggestLinks() {
    const WalkDocument &document = m_window.document();
    if (document.folder().isEmpty()) {
        m_window.statusBar()->showMessage(
            QStringLiteral("Предложить связи нельзя: папка с фотографиями не загружена"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::vector<PhotoCapture> captures =
        CaptureExifReader::readPhotos(document.folder(), document.table());
    // One chosen photo is no group: a click with Ctrl may have chosen it by chance.
    const std::vector<int> &chosen = document.selectedPhotos();
    if (chosen.size() >= 2)
        m_review->showSuggestions(
            LinkSuggestionGenerator::suggestAmong(document.table(), captures, chosen),
            int(chosen.size()));
    else
        m_review->showSuggestions(LinkSuggestionGenerator::suggest(document.table(), captures));
    QApplication::restoreOverrideCursor();
    m_window.lowerPane()->showView(m_review);
}

} // namespace pelorin
