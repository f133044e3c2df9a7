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
#include "WalkWatcher.h"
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
        // The map draws them with the walk, when it is next drawn.
        m_window.walkTools()->mapView()->setProposals(m_review->shown());
        m_window.walkTools()->watcher()->scheduleCheck();
    });
    connect(&m_window.document(), &WalkDocument::currentPhotoChanged, this,
            &SuggestionTools::showProposalsInCells);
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
    m_review->showSuggestions(LinkSuggestionGenerator::suggest(
        document.table(), CaptureExifReader::readPhotos(document.folder(), document.table())));
    QApplication::restoreOverrideCursor();
    m_window.lowerPane()->showView(m_review);
}

} // namespace pelorin
