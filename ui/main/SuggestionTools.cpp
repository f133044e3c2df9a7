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
#include <QPromise>
#include <QPushButton>
#include <QStatusBar>
#include <QtConcurrent>
#include <algorithm>

namespace pelorin {

SuggestionTools::SuggestionTools(MainWindow &window)
    : QObject(&window)
    , m_window(window)
    , m_review(new SuggestionReviewWidget(window.document()))
    , m_cancel(new QPushButton(QStringLiteral("Отмена"))) {
    m_window.lowerPane()->addView(m_review);
    m_cancel->setObjectName(QStringLiteral("button_CancelSuggest"));
    m_cancel->hide();
    m_window.statusBar()->addPermanentWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &SuggestionTools::cancelProposing);
    connect(&m_watcher, &QFutureWatcherBase::progressValueChanged, this,
            &SuggestionTools::showProgress);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &SuggestionTools::finishProposing);
    // Another folder: what is being proposed belongs to the one before.
    connect(&m_window.document(), &WalkDocument::workReset, this, [this] {
        if (proposing())
            cancelProposing();
    });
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

SuggestionTools::~SuggestionTools() {
    // The worker holds copies only; it stops at the next photo.
    m_watcher.cancel();
    m_watcher.waitForFinished();
}

QStringList SuggestionTools::photoFiles() const {
    const PhotoTable &table = m_window.document().table();
    QStringList files;
    files.reserve(table.count());
    for (int n = 0; n < table.count(); ++n)
        files << table.at(n).PhotoFile;
    return files;
}

void SuggestionTools::suggestLinks() {
    const WalkDocument &document = m_window.document();
    if (proposing())
        return;
    if (document.folder().isEmpty()) {
        m_window.statusBar()->showMessage(
            QStringLiteral("Предложить связи нельзя: папка с фотографиями не загружена"));
        return;
    }
    m_folder = document.folder();
    m_files = photoFiles();
    m_proposing = true;
    m_cancelled = false;
    // One chosen photo is no group: a click with Ctrl may have chosen it by chance.
    const std::vector<int> chosen =
        document.selectedPhotos().size() >= 2 ? document.selectedPhotos() : std::vector<int>{};
    m_among = int(chosen.size());
    m_window.actions().suggestLinks()->setEnabled(false);
    showProgress(0);
    m_cancel->show();
    m_watcher.setFuture(QtConcurrent::run(
        [](QPromise<std::vector<LinkSuggestion>> &promise, const QString &folder,
           const PhotoTable &table, const std::vector<int> &chosen) {
            promise.setProgressRange(0, table.count());
            const std::vector<PhotoCapture> captures =
                CaptureExifReader::readPhotos(folder, table, [&promise](int done) {
                    promise.setProgressValue(done);
                    return !promise.isCanceled();
                });
            if (promise.isCanceled())
                return;
            promise.addResult(chosen.empty()
                                  ? LinkSuggestionGenerator::suggest(table, captures)
                                  : LinkSuggestionGenerator::suggestAmong(table, captures, chosen));
        },
        m_folder, document.table(), chosen));
}

void SuggestionTools::showProgress(int done) {
    m_window.statusBar()->showMessage(
        QStringLiteral("Предлагаю связи: прочитано фотографий %1 из %2")
            .arg(done)
            .arg(m_files.size()));
}

void SuggestionTools::cancelProposing() {
    m_cancelled = true;
    m_watcher.cancel();
}

void SuggestionTools::finishProposing() {
    m_proposing = false;
    m_cancel->hide();
    m_window.actions().suggestLinks()->setEnabled(true);
    const WalkDocument &document = m_window.document();
    if (m_cancelled || m_watcher.isCanceled() || m_watcher.future().resultCount() == 0) {
        m_window.statusBar()->showMessage(QStringLiteral("Предложение связей остановлено"));
    } else if (document.folder() != m_folder || photoFiles() != m_files) {
        m_window.statusBar()->showMessage(
            QStringLiteral("Связи для папки %1 не предложены: её фотографии изменились, пока "
                           "связи искались. Предложите их снова.")
                .arg(m_folder));
    } else {
        m_window.statusBar()->clearMessage();
        m_review->showSuggestions(m_watcher.result(), m_among);
        m_window.lowerPane()->showView(m_review);
    }
    emit proposingFinished();
}

} // namespace pelorin
