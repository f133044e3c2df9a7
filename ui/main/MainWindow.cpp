// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"

#include "AboutDialog.h"
#include "Application.h"
#include "BrowserPanel.h"
#include "ColorGridWidget.h"
#include "DirectionCellWidget.h"
#include "Error.h"
#include "FileError.h"
#include "FolderBrowserWidget.h"
#include "FolderChangeApplier.h"
#include "FolderListing.h"
#include "FolderLoader.h"
#include "FolderLockKeeper.h"
#include "FolderRelister.h"
#include "FolderWatcher.h"
#include "LayoutSettings.h"
#include "LinkAreaLayout.h"
#include "LinkEditor.h"
#include "NavigatorCodeGenerator.h"
#include "PageNames.h"
#include "PageRegenerator.h"
#include "PageSaver.h"
#include "PhotoBlockCanvas.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanRunner.h"
#include "PhotoSelector.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "PreviewPaneWidget.h"
#include "PublishDialog.h"
#include "SettingsDialog.h"
#include "SuggestionTools.h"
#include "TextFlag.h"
#include "WalkTools.h"
#include "WidgetBuilder.h"
#include "WindowActions.h"
#include "WindowTitleUpdater.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>
#include <new>

namespace pelorin {

namespace {

// The window measures 683 by 502 with its frame (4 pixels each side) and caption (19);
// Qt sizes the inside.
constexpr QSize InsideSize(683 - 2 * 4, 502 - 2 * 4 - 19);
constexpr int UpperBandHeight = 210;
constexpr int PreviewWidth = 162;
constexpr int LinkEditorWidth = 162;
constexpr int FolderBrowserWidth = 345;
// The photo block keeps room for this many rows of thumbnails when the preview band grows.
constexpr int KeptThumbnailRows = 3;

} // namespace

MainWindow::MainWindow(const QString &startFolder, QWidget *parent)
    : QMainWindow(parent) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Pelorin"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);
    m_actions = new WindowActions(m_document, *this);

    m_bands = WidgetBuilder::splitter(Qt::Vertical, QStringLiteral("Bands"), 5);
    m_bands->addWidget(buildUpperBand());
    m_lowerPane = new LowerPaneWidget(m_document);
    m_bands->addWidget(m_lowerPane);
    m_bands->handle(1)->setObjectName(QStringLiteral("Splitter1"));
    m_bands->setStretchFactor(0, 0);
    m_bands->setStretchFactor(1, 1);
    m_bands->setSizes({UpperBandHeight, InsideSize.height()});
    // Only a move by the user is reported; from then on the band keeps the user's height.
    connect(m_bands, &QSplitter::splitterMoved, this, [this] { m_bandsMovedByUser = true; });
    connect(m_bands, &QSplitter::splitterMoved, this, &MainWindow::arrangePanels);
    setCentralWidget(m_bands);

    m_actions->buildMenus(*menuBar(), m_previewPane->zoomActions());
    addToolBar(m_actions->buildToolBar());
    fillRecentFolders();
    auto *status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(19);
    setStatusBar(status);

    buildFileDialogs();
    m_pageSaver = new PageSaver(m_document, *status, *this);
    m_folderLoader = new FolderLoader(m_document, this);
    new PhotoScanRunner(*m_folderLoader, *photoBlock(), status, this);
    m_folderLock = new FolderLockKeeper(m_document, *this);
    m_folderWatcher = new FolderWatcher(this);
    buildLinkEditing();
    connectDocument();
    new WindowTitleUpdater(m_document, *this);

    resize(InsideSize);
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    m_bandsMovedByUser = LayoutSettings::restoreLayout(*this).contains(m_bands);

    formCreate(startFolder);
    // Connected after the start folder is set: its scan waits for the dialogs (startUp).
    connectWorkspace();
    m_walkTools = new WalkTools(*this);
    new SuggestionTools(*this);
    connectActions();
    orderTabChain();
}

MainWindow::~MainWindow() = default;

std::unique_ptr<MainWindow> MainWindow::startUp(const QString &startFolder) {
    auto window = std::make_unique<MainWindow>(startFolder);
    // Shown first, so that the scan's progress can be seen.
    if (!window->m_startFolder.isEmpty()) {
        window->show();
        try {
            window->loadFolder(window->m_startFolder);
        } catch (const Error &error) {
            Application::reportError(error.message());
        } catch (const std::bad_alloc &) {
            Application::reportError(QStringLiteral("Папка %1 загружена не полностью: не хватило "
                                                    "памяти")
                                         .arg(window->workFolder()));
        }
    }
    return window;
}

void MainWindow::formCreate(const QString &startFolder) {
    m_document.setAlwaysAddReturnLinks(LayoutSettings::alwaysAddReturnLinks());
    if (startFolder.isEmpty()) {
        // Shown, not loaded, as the working directory would be; a folder that cannot be
        // shown any more leaves the browser where it is.
        if (const QString last = LayoutSettings::lastFolder(); !last.isEmpty()) {
            try {
                m_folderBrowser->showFolder(FolderBrowserWidget::folderOf(last));
            } catch (const Error &) {
            }
        }
    } else {
        try {
            m_startFolder = FolderBrowserWidget::folderOf(startFolder);
            m_folderBrowser->showFolder(m_startFolder);
        } catch (const Error &error) {
            Application::reportError(error.message());
        }
    }
}

QWidget *MainWindow::buildUpperBand() {
    QSplitter *band = WidgetBuilder::splitter(Qt::Horizontal, QStringLiteral("Panel1"), 3);
    band->addWidget(buildPreview());
    m_linkPanel = new LinkPanelWidget;
    band->addWidget(m_linkPanel);
    m_folderBrowser = new FolderBrowserWidget;
    band->addWidget(m_folderBrowser);
    band->handle(1)->setObjectName(QStringLiteral("Splitter2"));
    band->handle(2)->setObjectName(QStringLiteral("Splitter3"));
    // The preview takes what the link editor and the folder browser leave.
    band->setStretchFactor(0, 1);
    band->setStretchFactor(1, 0);
    band->setStretchFactor(2, 0);
    band->setSizes({PreviewWidth, LinkEditorWidth, FolderBrowserWidth});
    connect(band, &QSplitter::splitterMoved, this, &MainWindow::arrangePanels);
    return band;
}

QWidget *MainWindow::buildPreview() {
    m_previewPane = new PreviewPaneWidget;
    m_previewFrame = m_previewPane->frame();
    m_previewFrame->setPictureSize(m_document.previewSize());
    m_linkAreas = new LinkAreaOverlay(*m_previewFrame);
    m_browserPanel = new BrowserPanel;
    m_previewFrame->addCoveringPanel(m_browserPanel);
    m_browserPanel->hide();
    return m_previewPane;
}

void MainWindow::buildFileDialogs() {
    const auto makeDialog = [this](const QString &name, const QStringList &filters) {
        auto *dialog = new QFileDialog(this);
        dialog->setObjectName(name);
        // Qt's own dialog behaves the same on every desktop.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setNameFilters(filters);
        return dialog;
    };
    m_openPageDialog = makeDialog(QStringLiteral("OpenDialog1"), {QStringLiteral("*.htm (*.htm)")});
    m_openPictureDialog = makeDialog(
        QStringLiteral("OpenPictureDialog1"),
        {QStringLiteral("Фотографии JPEG (*.jpg)"), QStringLiteral("Фотографии JPEG (*.jpeg)")});
}

void MainWindow::buildLinkEditing() {
    m_linkEditor =
        new LinkEditor(m_document,
                       {m_linkPanel->cells(), m_linkPanel->cellPanels(), m_linkPanel->titleEdit(),
                        m_linkPanel->commentEdit(), pagePane(), previewImage()},
                       this);
    m_linkEditor->setPhotoBlock(photoBlock());
    connect(m_linkEditor, &LinkEditor::linkRefused, this,
            [this](const QString &message) { statusBar()->showMessage(message); });
    connect(photoBlock(), &PhotoBlockWidget::linkKeyPressed, this, [this](int thumbnail, int d) {
        if (m_document.hasOpenPhoto())
            m_linkEditor->linkThumbnail(thumbnail, d);
        else
            statusBar()->showMessage(
                QStringLiteral("Сначала откройте фотографию (Enter или двойной щелчок)"));
    });
}

void MainWindow::connectActions() {
    const WindowActions &a = *m_actions;
    const auto run = [this](QAction *action, auto command) {
        connect(action, &QAction::triggered, this, command);
    };
    run(a.openPage(), [this] { openFolderOf(m_openPageDialog); });
    run(a.openPicture(), [this] { openFolderOf(m_openPictureDialog); });
    run(a.loadPhotos(), &MainWindow::relistFolder);
    run(a.generatePage(), &MainWindow::generateCurrentPage);
    run(a.savePage(), [this] { m_pageSaver->savePage(m_document.currentPhoto()); });
    run(a.saveAllPages(), [this] { m_pageSaver->saveAllPages(); });
    run(a.regenerateAllPages(), &MainWindow::regenerateAllPages);
    run(a.publishWalk(), &MainWindow::publishWalk);
    run(a.previewPage(), &MainWindow::previewPage);
    run(a.exit(), [this] { close(); });
    run(a.showPhotos(), &MainWindow::showPhotos);
    run(a.showNavigatorCode(), &MainWindow::showNavigatorCode);
    run(a.showHeadTemplate(), [this] { m_lowerPane->showView(headTemplatePane()); });
    run(a.showTailTemplate(), [this] { m_lowerPane->showView(tailTemplatePane()); });
    run(a.showPageText(), &MainWindow::showPageText);
    run(a.stretchVertical(),
        [this] { toggleStretch(WalkDocument::Stretch::Vertical, &PhotoRecord::StretchV); });
    run(a.stretchHorizontal(),
        [this] { toggleStretch(WalkDocument::Stretch::Horizontal, &PhotoRecord::StretchH); });
    run(a.openSettings(), &MainWindow::openSettings);
    run(a.openAbout(), &MainWindow::openAbout);
}

void MainWindow::connectWorkspace() {
    m_photoSelector = new PhotoSelector(
        m_document, *m_folderBrowser, *statusBar(),
        {[this](int p, const QImage &picture) { showPhoto(p, picture); }, [this] { closePhoto(); },
         [this](const QString &folder) {
             // The selection that asked for the rebuild ends with what could not be loaded.
             if (const QString failure = buildPhotoBlock(folder); !failure.isEmpty())
                 throw FileError(failure);
         },
         [this] {
             showPreview();
         }},
        this);
    m_folderRelister = new FolderRelister(m_document, *photoBlock(), *m_folderWatcher,
                                          *m_folderLoader, *statusBar(),
                                          {[this] { return reloadFolder(); },
                                           [this] {
                                               m_photoSelector->showCurrentPhoto();
                                           }},
                                          this);
    connect(m_folderBrowser, &FolderBrowserWidget::folderChosen, this, &MainWindow::loadFolder);
    connect(m_folderBrowser, &FolderBrowserWidget::photoFileActivated, m_photoSelector,
            &PhotoSelector::openPhotoByFile);
    connect(m_folderBrowser, &FolderBrowserWidget::pageFileActivated, m_photoSelector,
            &PhotoSelector::openPhotoByPage);
    connect(photoBlock(), &PhotoBlockWidget::thumbnailDoubleClicked, m_photoSelector,
            &PhotoSelector::openPhoto);
    connect(m_lowerPane, &QStackedWidget::currentChanged, this, &MainWindow::notePhotoViewCovered);
}

void MainWindow::connectDocument() {
    // The browser shows the folder loaded; emptied before a scan, the work keeps the browser
    // where it is until the scan hands the folder over.
    connect(&m_document, &WalkDocument::workReset, this, [this] {
        if (!m_document.folder().isEmpty())
            m_folderBrowser->showFolder(m_document.folder());
    });
    connect(&m_document, &WalkDocument::recordChanged, this, [this](int photo) {
        if (photo != m_document.currentPhoto())
            return;
        showRecord(photo);
        showLinkAreas(photo);
    });
    connect(&m_document, &WalkDocument::settingsChanged, this, [this] {
        m_linkAreas->setPenColor(
            ColorGridWidget::paletteColor(m_document.settings().BorderColorIndex));
    });
    connect(&m_document, &WalkDocument::pageSaved, this, [this](int photo) {
        m_folderBrowser->rereadPages();
        // A record whose photo could not be decoded has no thumbnail, so no mark.
        if (photo < photoBlock()->count())
            photoBlock()->showMark(photo);
        // The photo stays open as it was: the work goes on where it was saved.
        if (!m_document.hasUnsavedWork())
            m_document.history().setClean();
    });
    // The block marks the photos whose changes are not saved yet.
    for (const auto changed : {&WalkDocument::recordChanged, &WalkDocument::pageSaved})
        connect(&m_document, changed, this, [this](int photo) {
            if (photo >= 0 && photo < photoBlock()->count() && photo < m_document.table().count()) {
                photoBlock()->setUnsaved(photo, isOn(m_document.record(photo).Modified));
                // A page read again may have gone.
                photoBlock()->setMarkShown(photo, isOn(m_document.record(photo).HasPage));
            }
        });
    // Pages written by the window are no change by another program.
    connect(&m_document, &WalkDocument::pageSaved, this, [this](int photo) {
        m_folderWatcher->acknowledgePage(pageFileName(m_document.record(photo).PhotoFile));
    });
    connect(m_folderWatcher, &FolderWatcher::folderChanged, this,
            [this](const FolderChanges &changes) {
                m_folderBrowser->rereadPages();
                const QString text = FolderChangeApplier::apply(m_document, changes);
                if (!text.isEmpty())
                    statusBar()->showMessage(text);
            });
    // An undo shows the photo whose edit it takes back.
    connect(&m_document, &WalkDocument::revealRequested, this, [this](int photo) {
        try {
            m_photoSelector->openPhoto(photo);
        } catch (const Error &error) {
            statusBar()->showMessage(error.message());
        }
    });
}

void MainWindow::orderTabChain() {
    // In reading order: the page browser over the preview, the title and comment boxes above
    // the link grid, the grid cell by cell, the folder browser, then the view of the lower
    // pane (the photo block or whichever view is in front), and round again.
    QList<QWidget *> chain{m_browserPanel, m_linkPanel->titleEdit(), m_linkPanel->commentEdit()};
    for (QWidget *cell : m_linkPanel->cells())
        chain << cell;
    chain << m_folderBrowser->tabChain() << m_lowerPane->views();
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The window opens with the keys on the thumbnails, where Space does nothing.
    photoBlock()->setFocus();
}

PreviewImageWidget *MainWindow::previewImage() const {
    return m_previewFrame->previewImage();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // The layouts have already given the panels their new sizes.
    arrangePanels();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The panels have their first real sizes only once the window is shown.
    arrangePanels();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!m_pageSaver->maybeSave()) {
        event->ignore();
        return;
    }
    clearWorkspace();
    LayoutSettings::saveLayout(*this, m_bandsMovedByUser ? nullptr : m_bands);
    event->accept();
}

void MainWindow::arrangePanels() {
    fitPreviewBand();
    m_linkPanel->arrange();
    m_folderBrowser->setControlWidths();
}

void MainWindow::fitPreviewBand() {
    if (m_bandsMovedByUser || !m_document.hasOpenPhoto())
        return;
    const int keptBelow =
        KeptThumbnailRows * PhotoBlockCanvas::CellHeight + photoBlock()->frameWidth() * 2;
    const int room = m_bands->height() - m_bands->handleWidth() - keptBelow;
    const int wanted = qMin(m_previewFrame->photoSize().height(), room);
    // Never below the start-up height: the band only takes height the window gained.
    const int upper = qMax(UpperBandHeight, wanted);
    const QList<int> sizes = m_bands->sizes();
    if (sizes.value(0) != upper)
        m_bands->setSizes({upper, m_bands->height() - m_bands->handleWidth() - upper});
}

void MainWindow::showLinkAreas(int photo) {
    m_linkAreas->showAreas(m_document.linkAreas(photo));
}

void MainWindow::closePhoto() {
    m_linkPanel->showNoPhoto();
    m_document.setCurrentPhoto(-1);
    previewImage()->clearPicture();
    m_lowerPane->hideTextPanes();
    m_linkAreas->hideAreas();
    m_actions->updateStates();
}

void MainWindow::showPhoto(int p, const QImage &picture) {
    m_linkPanel->clearCells();
    showRecord(p);
    previewImage()->setPicture(picture);
    m_previewFrame->setPictureSize(m_document.pictureSize(p));
    showPreview();
    arrangePanels();
    // Over the preview image, which has just come to the front.
    showLinkAreas(p);
    m_actions->updateStates();
}

void MainWindow::showRecord(int p) {
    m_linkPanel->showLinks(m_document, p, *photoBlock());
    m_linkAreas->setInverted(isOn(m_document.record(p).InvertBorder));
}

void MainWindow::showPreview() {
    previewImage()->raise();
    previewImage()->show();
    m_browserPanel->hide();
    notePhotoViewCovered();
}

void MainWindow::showBrowser() {
    m_browserPanel->show();
    m_browserPanel->raise();
    notePhotoViewCovered();
}

void MainWindow::notePhotoViewCovered() {
    m_actions->setPhotoViewCovered(!m_lowerPane->showsPhotoBlock() || !m_browserPanel->isHidden());
}

void MainWindow::generateCurrentPage() {
    if (m_document.currentPhoto() >= 0)
        m_document.showPageText(
            m_document.generatePage(m_document.currentPhoto()).join(QLatin1Char('\n')));
}

void MainWindow::showPageText() {
    if (m_document.currentPhoto() >= 0)
        generateCurrentPage();
    else
        m_document.showPageText(QString());
    m_lowerPane->showView(pagePane());
}

void MainWindow::showNavigatorCode() {
    m_lowerPane->showView(navigatorPane());
    const QStringList code = NavigatorCodeGenerator::GenerateNavigatorCode(
        m_document.settings(), m_document.previewSize());
    navigatorPane()->setPlainText(code.join(QLatin1Char('\n')));
}

void MainWindow::showPhotos() {
    showPreview();
    m_lowerPane->showPhotoBlock();
    if (m_document.currentPhoto() >= 0)
        showLinkAreas(m_document.currentPhoto());
    else
        m_linkAreas->hideAreas();
}

void MainWindow::previewPage() {
    if (m_document.currentPhoto() < 0)
        return;
    showBrowser();
    try {
        m_browserPanel->navigate(
            QDir(workFolder())
                .filePath(pageFileName(m_document.record(m_document.currentPhoto()).PhotoFile)));
    } catch (const Error &) {
        // The browser pane keeps what it showed; a preview is not worth a message.
    }
}

void MainWindow::toggleStretch(WalkDocument::Stretch stretch, QString PhotoRecord::*flag) {
    const int photo = m_document.currentPhoto();
    if (photo >= 0)
        m_document.setStretch(photo, stretch, !isOn(m_document.record(photo).*flag));
    // The toggle shows the record, whatever the click did to it.
    m_actions->updateStates();
}

void MainWindow::openFolderOf(QFileDialog *dialog) {
    dialog->setDirectory(commandFolder());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // Only the file's folder matters; the folder already loaded is loaded again.
    QString folder;
    try {
        folder = FolderBrowserWidget::folderOf(dialog->selectedFiles().constFirst());
    } catch (const Error &error) {
        // Gone since the dialog listed it.
        statusBar()->showMessage(error.message());
        return;
    }
    loadFolder(folder);
}

void MainWindow::openSettings() {
    try {
        SettingsDialog dialog(m_document, this);
        dialog.exec();
    } catch (const Error &) {
        // A current photo outside the table: the dialog has no options to show.
    }
}

void MainWindow::openAbout() {
    try {
        AboutDialog dialog(this);
        dialog.exec();
    } catch (const Error &) {
        // The about box is a courtesy: failing to show it is not worth a message.
    }
}

void MainWindow::publishWalk() {
    const int start = m_document.startPhoto();
    if (PublishDialog::open(m_document.folder(),
                            start >= 0 ? m_document.record(start).PhotoFile : QString(), this))
        m_walkTools->showCheckView();
}

void MainWindow::fillRecentFolders() {
    QMenu *menu = m_actions->recentFoldersMenu();
    menu->clear();
    const QStringList folders = LayoutSettings::recentFolders();
    for (int i = 0; i < folders.size(); ++i) {
        const QString &folder = folders.at(i);
        QAction *item = menu->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(folder)));
        item->setObjectName(QStringLiteral("RecentFolder%1").arg(i + 1));
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(item, &QAction::triggered, this, [this, folder] { openRecentFolder(folder); });
    }
    menu->setEnabled(!folders.isEmpty());
}

void MainWindow::openRecentFolder(const QString &folder) {
    QString path;
    try {
        path = FolderBrowserWidget::folderOf(folder);
    } catch (const Error &) {
        statusBar()->showMessage(QStringLiteral("Папки %1 больше нет").arg(folder));
        fillRecentFolders();
        return;
    }
    loadFolder(path);
}

void MainWindow::loadFolder(const QString &folder) {
    // A new scan would throw away unsaved work: the user is asked first; another window may
    // work on the folder.
    if (!m_pageSaver->maybeSave() || !m_folderLock->claim(folder))
        return;
    reportLoadFailure(reloadFolder(folder));
}

QString MainWindow::commandFolder() const {
    return workFolder().isEmpty() ? m_folderBrowser->shownFolder() : workFolder();
}

void MainWindow::relistFolder() {
    if (workFolder().isEmpty()) {
        loadFolder(commandFolder());
        return;
    }
    reportLoadFailure(m_folderRelister->relist());
}

void MainWindow::reportLoadFailure(const QString &failure) {
    if (!failure.isEmpty())
        Application::reportError(failure);
}

QString MainWindow::reloadFolder() {
    return reloadFolder(commandFolder());
}

QString MainWindow::reloadFolder(const QString &folder) {
    m_linkPanel->clearCells();
    // Also when the scan stops at a photo it cannot decode: the photo shown before belongs
    // to a table that is gone, and a drop must not change whatever took its index.
    const auto noPhotoCurrent = qScopeGuard([this] {
        m_linkAreas->hideAreas();
        showPreview();
        m_document.setCurrentPhoto(-1);
        m_actions->updateStates();
        if (!workFolder().isEmpty()) {
            LayoutSettings::addRecentFolder(workFolder());
            fillRecentFolders();
        }
    });
    return buildPhotoBlock(folder);
}

QString MainWindow::buildPhotoBlock(const QString &folder) {
    const auto rebuilt = qScopeGuard([this] { emit workspaceRebuilt(); });
    // Changes seen during the scan would meet a half-filled table.
    m_folderWatcher->stop();
    clearWorkspace();
    // Listed as the browser's lists will show it once the folder is loaded.
    const QString photoMask = m_folderBrowser->photoMask();
    const QString pageMask = m_folderBrowser->pageMask();
    FolderLoader::Outcome outcome;
    // Also when the load stops early: the photos it got as far as can be edited.
    const auto watching = qScopeGuard([this, folder, photoMask, pageMask, &outcome] {
        m_folderWatcher->watch(folder, photoMask, pageMask);
        // A photo not read whole may still be being copied in.
        m_folderWatcher->watchPhotos(outcome.refused + outcome.damaged);
    });
    outcome = m_folderLoader->load(folder, FolderListing::list(folder, photoMask),
                                   FolderListing::list(folder, pageMask),
                                   FolderListing::unreadableNames(folder, photoMask));
    return outcome.failure;
}

void MainWindow::clearWorkspace() {
    m_document.clear();
    photoBlock()->clear();
    previewImage()->clearPicture();
}

void MainWindow::regenerateAllPages() {
    if (m_document.isReadOnly()) {
        statusBar()->showMessage(QStringLiteral("Папка %1 открыта только для просмотра: страницы "
                                                "не пересозданы")
                                     .arg(workFolder()));
        return;
    }
    if (!m_pageSaver->maybeSave())
        return;
    QStringList failures;
    int written = 0;
    const QString folder = commandFolder();
    try {
        const PageRegenerator::Result result = PageRegenerator::regenerate(
            folder, m_document.headTemplate(), m_document.tailTemplate());
        written = result.writtenPages.size();
        for (const PageRegenerator::Failure &failure : result.failures)
            failures << QStringLiteral("%1: %2").arg(failure.fileName, failure.message);
    } catch (const Error &error) {
        failures << error.message();
    }
    const QString summary =
        QStringLiteral("Пересоздано страниц: %1, ошибок: %2").arg(written).arg(failures.size());
    // The window shows what is on disk now; a photo that cannot be loaded is told with the rest.
    if (const QString failure = reloadFolder(folder); !failure.isEmpty())
        failures << failure;
    statusBar()->showMessage(summary);
    if (!failures.isEmpty())
        m_pageSaver->showFailures(QStringLiteral("Не все страницы пересозданы"), failures);
}

} // namespace pelorin
