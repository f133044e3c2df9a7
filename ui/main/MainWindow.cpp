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
#include "FolderLoader.h"
#include "FolderLockKeeper.h"
#include "FolderWatcher.h"
#include "FormatError.h"
#include "LayoutSettings.h"
#include "LinkAreaLayout.h"
#include "LinkAreaShape.h"
#include "LinkEditor.h"
#include "NavigatorCodeGenerator.h"
#include "PageNames.h"
#include "PageRegenerator.h"
#include "PageSaver.h"
#include "PageTextFile.h"
#include "PhotoBlockCanvas.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanRunner.h"
#include "PhotoSelector.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "PreviewPaneWidget.h"
#include "PublishDialog.h"
#include "SettingsDialog.h"
#include "StretchToggleButton.h"
#include "SuggestionTools.h"
#include "TextFlag.h"
#include "UnsavedEdits.h"
#include "WalkTools.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>
#include <new>

// Resources of a static library are registered by hand, outside any namespace.
static void initToolBarPictures() {
    Q_INIT_RESOURCE(ToolBarPictures);
}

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

const char *const CellPanelNames[DirectionCount] = {
    "PanelUpLeft", "PanelUp",       "PanelUpRight", "PanelLeft",     "PanelForward",
    "PanelRight",  "PanelDownLeft", "PanelDown",    "PanelDownRight"};

QSplitter *makeSplitter(Qt::Orientation orientation, const QString &name, int handleWidth) {
    auto *splitter = new QSplitter(orientation);
    splitter->setObjectName(name);
    splitter->setHandleWidth(handleWidth);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(true);
    return splitter;
}

QWidget *makePanel(const QString &name, QWidget *parent = nullptr) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

} // namespace

MainWindow::MainWindow(const QString &startFolder, QWidget *parent)
    : QMainWindow(parent) {
    initToolBarPictures();
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Pelorin"));
    QFont windowFont(QStringLiteral("MS Sans Serif"));
    windowFont.setStyleHint(QFont::SansSerif);
    windowFont.setPixelSize(11);
    setFont(windowFont);

    buildMenu();
    buildToolBar();

    m_bands = makeSplitter(Qt::Vertical, QStringLiteral("Bands"), 5);
    m_bands->addWidget(buildUpperBand());
    m_bands->addWidget(buildLowerPane());
    m_bands->handle(1)->setObjectName(QStringLiteral("Splitter1"));
    m_bands->setStretchFactor(0, 0);
    m_bands->setStretchFactor(1, 1);
    m_bands->setSizes({UpperBandHeight, InsideSize.height()});
    // Only a move by the user is reported; from then on the band keeps the user's height.
    connect(m_bands, &QSplitter::splitterMoved, this, [this] { m_bandsMovedByUser = true; });
    connect(m_bands, &QSplitter::splitterMoved, this, &MainWindow::ArrangePanels);
    setCentralWidget(m_bands);

    auto *status = new QStatusBar;
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setFixedHeight(19);
    setStatusBar(status);

    buildFileDialogs();
    m_pageSaver = new PageSaver(m_document, *m_folderBrowser, *status, *this);
    m_folderLoader = new FolderLoader(m_document, this);
    new PhotoScanRunner(*m_folderLoader, *m_photoBlock, status, this);
    m_folderLock = new FolderLockKeeper(m_document, *this);
    m_folderWatcher = new FolderWatcher(this);
    buildLinkEditing();
    connectDocument();

    resize(InsideSize);
    if (const QScreen *display = screen())
        move(display->availableGeometry().center() - rect().center());
    m_bandsMovedByUser = LayoutSettings::restoreLayout(*this).contains(m_bands);
    // The views of the lower pane tell the window when they come and go.
    for (QWidget *view : {static_cast<QWidget *>(m_memo1), static_cast<QWidget *>(m_memo2),
                          static_cast<QWidget *>(m_memo3), static_cast<QWidget *>(m_memo4),
                          static_cast<QWidget *>(m_browserPanel)})
        view->installEventFilter(this);

    FormCreate(startFolder);
    // Connected after the start folder is set: its scan waits for the dialogs (startUp).
    connectWorkspace();
    m_walkTools = new WalkTools(*this);
    new SuggestionTools(*this);
    orderTabChain();
}

MainWindow::~MainWindow() = default;

std::unique_ptr<MainWindow> MainWindow::startUp(const QString &startFolder) {
    auto window = std::make_unique<MainWindow>(startFolder);
    // Shown first, so that the scan's progress can be seen.
    if (window->m_loadStartFolder) {
        window->show();
        try {
            window->loadFolder();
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

void MainWindow::FormCreate(const QString &startFolder) {
    if (startFolder.isEmpty()) {
        // Shown, not loaded, as the working directory would be; a folder that cannot be
        // shown any more leaves the browser where it is.
        if (const QString last = LayoutSettings::lastFolder(); !last.isEmpty()) {
            try {
                m_folderBrowser->setFolder(last);
            } catch (const Error &) {
            }
        }
    } else {
        try {
            m_folderBrowser->setFolder(startFolder);
            m_loadStartFolder = true;
        } catch (const Error &error) {
            Application::reportError(error.message());
        }
    }
}

void MainWindow::buildMenu() {
    QMenuBar *bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    const auto addItem = [this](QWidget *menu, const QString &name, const QString &caption) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        menu->addAction(action);
        return action;
    };
    const auto addSeparator = [](QMenu *menu, const QString &name) {
        menu->addSeparator()->setObjectName(name);
    };

    QMenu *file = bar->addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("N1"));
    QAction *openPage =
        addItem(file, QStringLiteral("Menu_Open_HTM"), QStringLiteral("&Открыть страницу"));
    openPage->setShortcut(QKeySequence::Open);
    connect(openPage, &QAction::triggered, this, &MainWindow::Menu_Open_HTMClick);
    QAction *openPhoto =
        addItem(file, QStringLiteral("Menu_Open_JPG"), QStringLiteral("Открыть &рисунок"));
    openPhoto->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    connect(openPhoto, &QAction::triggered, this, &MainWindow::Menu_Open_JPGClick);
    m_recentFolders = file->addMenu(QStringLiteral("&Недавние папки"));
    m_recentFolders->setObjectName(QStringLiteral("RecentFolders"));
    fillRecentFolders();
    // The menu items below do what their tool buttons do.
    m_menuLoad =
        addItem(file, QStringLiteral("Menu_Load"), QStringLiteral("&Загрузить фотографии"));
    m_menuLoad->setShortcut(QKeySequence(Qt::Key_F5));
    connect(m_menuLoad, &QAction::triggered, this, &MainWindow::relistFolder);
    m_menuGenerate =
        addItem(file, QStringLiteral("Menu_Generate"), QStringLiteral("С&генерировать текст"));
    m_menuGenerate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
    m_menuGenerate->setEnabled(false);
    connect(m_menuGenerate, &QAction::triggered, this, &MainWindow::button_GenerationKodClick);
    m_menuSave = addItem(file, QStringLiteral("Menu_Save"), QStringLiteral("&Сохранить"));
    m_menuSave->setShortcut(QKeySequence::Save);
    m_menuSave->setEnabled(false);
    connect(m_menuSave, &QAction::triggered, this, &MainWindow::button_SaveClick);
    m_menuSaveAll = addItem(file, QStringLiteral("N4"), QStringLiteral("Сохранить &все..."));
    m_menuSaveAll->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    connect(m_menuSaveAll, &QAction::triggered, this, [this] { m_pageSaver->SaveAllPages(); });
    // Whether anything is modified changes with every edit; the menu asks when it opens.
    connect(file, &QMenu::aboutToShow, this, &MainWindow::EnableEditCommands);
    connect(addItem(file, QStringLiteral("RegenerateAllPages"),
                    QStringLiteral("П&ересоздать все страницы")),
            &QAction::triggered, this, &MainWindow::RegenerateAllPages);
    connect(
        addItem(file, QStringLiteral("Menu_Publish"), QStringLiteral("Оп&убликовать прогулку…")),
        &QAction::triggered, this, [this] {
            const int start = m_document.startPhoto();
            PublishDialog::open(m_document.folder(),
                                start >= 0 ? m_document.record(start).PhotoFile : QString(), this);
        });
    addSeparator(file, QStringLiteral("N3"));
    m_menuViewE =
        addItem(file, QStringLiteral("Menu_View_E_"), QStringLiteral("Предварительный &просмотр"));
    m_menuViewE->setShortcut(QKeySequence(Qt::Key_F9));
    m_menuViewE->setEnabled(false);
    connect(m_menuViewE, &QAction::triggered, this, &MainWindow::button_ViewEClick);
    addSeparator(file, QStringLiteral("N2"));
    QAction *exit = addItem(file, QStringLiteral("Menu_Exit"), QStringLiteral("В&ыход"));
    // Not the standard Quit key: some platforms' themes leave it empty.
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exit, &QAction::triggered, this, &MainWindow::Menu_ExitClick);
    buildEditMenu(bar);

    m_settingsAction = addItem(bar, QStringLiteral("N5"), QStringLiteral("&Настройка"));
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::N5Click);
    connect(addItem(bar, QStringLiteral("N6"), QStringLiteral("&?")), &QAction::triggered, this,
            &MainWindow::N6Click);
}

void MainWindow::buildEditMenu(QMenuBar *bar) {
    QMenu *edit = m_editMenu = bar->addMenu(QStringLiteral("&Правка"));
    edit->setObjectName(QStringLiteral("Menu_Edit"));
    // The items name the step they act on: "Отменить: ссылка Вправо".
    const auto addStep = [this, edit](const QString &name, const QString &caption,
                                      const QList<QKeySequence> &keys, void (QUndoStack::*act)(),
                                      void (QUndoStack::*textChanged)(const QString &),
                                      void (QUndoStack::*canChanged)(bool)) {
        auto *action = new QAction(caption, this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setEnabled(false);
        edit->addAction(action);
        QUndoStack *history = &m_document.history();
        connect(action, &QAction::triggered, history, act);
        connect(history, canChanged, action, &QAction::setEnabled);
        connect(history, textChanged, action, [action, caption](const QString &step) {
            action->setText(step.isEmpty() ? caption : caption + QStringLiteral(": ") + step);
        });
        return action;
    };
    m_undoAction =
        addStep(QStringLiteral("Menu_Undo"), QStringLiteral("&Отменить"), {QKeySequence::Undo},
                &QUndoStack::undo, &QUndoStack::undoTextChanged, &QUndoStack::canUndoChanged);
    m_redoAction = addStep(
        QStringLiteral("Menu_Redo"), QStringLiteral("&Повторить"),
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &QUndoStack::redo, &QUndoStack::redoTextChanged, &QUndoStack::canRedoChanged);
}

void MainWindow::buildUndoButtons(QToolBar *bar) {
    // The tool buttons run the menu's actions and say what they would undo or redo.
    const std::tuple<QAction *, const char *, const char *> steps[] = {
        {m_undoAction, "Undo", "undo"}, {m_redoAction, "Redo", "redo"}};
    for (const auto &[action, name, picture] : steps) {
        action->setIcon(QIcon(QStringLiteral(":/toolbar/%1.svg").arg(QLatin1String(picture))));
        const auto hint = [action] {
            action->setToolTip(QStringLiteral("%1 (%2)").arg(
                action->text().remove(QLatin1Char('&')),
                action->shortcut().toString(QKeySequence::NativeText)));
        };
        hint();
        connect(action, &QAction::changed, action, hint);
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("button_%1").arg(QLatin1String(name)));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(25, 22);
        button->setDefaultAction(action);
        bar->addWidget(button);
    }
}

void MainWindow::buildToolBar() {
    QToolBar *bar = m_toolBar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(16, 16));
    bar->setFixedHeight(27);
    addToolBar(bar);

    const auto place = [bar](QToolButton *button, const QString &name, const QString &hint,
                             const QString &picture, bool enabled) {
        button->setObjectName(name);
        button->setToolTip(hint);
        // Reached by their keys, not by Tab: a focused button would act on Space.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIcon(QIcon(QStringLiteral(":/toolbar/%1.svg").arg(picture)));
        button->setFixedSize(25, 22);
        button->setEnabled(enabled);
        bar->addWidget(button);
    };
    const auto addButton = [this, &place](const QString &name, const QString &hint,
                                          const QString &picture, bool enabled,
                                          void (MainWindow::*handler)() = nullptr) {
        auto *button = new QToolButton;
        button->setAutoRaise(true);
        place(button, name, hint, picture, enabled);
        if (handler)
            connect(button, &QToolButton::clicked, this, handler);
        return button;
    };
    const auto addGap = [bar](const QString &name) {
        QWidget *gap = makePanel(name);
        gap->setFixedWidth(8);
        bar->addWidget(gap);
    };

    // A command that has a shortcut names it in its hint.
    const auto withShortcut = [](const QString &hint, const QAction *command) {
        return QStringLiteral("%1 (%2)").arg(
            hint, command->shortcut().toString(QKeySequence::NativeText));
    };
    // A button that runs a menu command, enabled with it.
    const auto addCommand = [&](QAction *command, const QString &name, const QString &hint,
                                const QString &picture) {
        command->setToolTip(withShortcut(hint, command));
        command->setIcon(QIcon(QStringLiteral(":/toolbar/%1.svg").arg(picture)));
        auto *button = addButton(name, command->toolTip(), picture, command->isEnabled());
        button->setDefaultAction(command);
        return button;
    };

    addButton(QStringLiteral("button_CreateFotoBlock"),
              withShortcut(QStringLiteral("Загрузить фотографии"), m_menuLoad),
              QStringLiteral("load-photos"), true, &MainWindow::relistFolder);
    m_buttonGenerate =
        addCommand(m_menuGenerate, QStringLiteral("button_GenerationKod"),
                   QStringLiteral("Сгенерировать текст"), QStringLiteral("generate-page"));
    m_buttonSave = addCommand(m_menuSave, QStringLiteral("button_Save"),
                              QStringLiteral("Сохранить страницу"), QStringLiteral("save-page"));
    addGap(QStringLiteral("ToolButton5"));
    buildUndoButtons(bar);
    addGap(QStringLiteral("ToolButtonUndo"));
    m_buttonViewE =
        addCommand(m_menuViewE, QStringLiteral("button_ViewE"),
                   QStringLiteral("Предварительный просмотр"), QStringLiteral("preview-page"));
    addGap(QStringLiteral("ToolButton6"));
    m_buttonViewFotoBlock =
        addButton(QStringLiteral("button_ViewFotoBlock"), QStringLiteral("Показать фотографии"),
                  QStringLiteral("show-photos"), false, &MainWindow::button_ViewFotoBlockClick);
    addButton(QStringLiteral("button_KodNavigator"), QStringLiteral("Показать код навигатора"),
              QStringLiteral("show-navigator"), true, &MainWindow::button_KodNavigatorClick);
    addButton(QStringLiteral("button_KodTop"), QStringLiteral("Показать заголовок"),
              QStringLiteral("show-head"), true, &MainWindow::button_KodTopClick);
    addButton(QStringLiteral("button_KodDown"), QStringLiteral("Показать окончание"),
              QStringLiteral("show-tail"), true, &MainWindow::button_KodDownClick);
    m_buttonKod =
        addButton(QStringLiteral("button_Kod"), QStringLiteral("Показать сгенерированный текст"),
                  QStringLiteral("show-page"), false, &MainWindow::button_KodClick);
    addGap(QStringLiteral("ToolButton12"));

    m_speedButton2 = new StretchToggleButton;
    place(m_speedButton2, QStringLiteral("SpeedButton2"),
          QStringLiteral("Растянуть ссылку по вертикали"), QStringLiteral("stretch-vertical"),
          false);
    connect(m_speedButton2, &QToolButton::clicked, this, &MainWindow::SpeedButton2Click);
    m_speedButton1 = new StretchToggleButton;
    place(m_speedButton1, QStringLiteral("SpeedButton1"),
          QStringLiteral("Растянуть ссылку по горизонтали"), QStringLiteral("stretch-horizontal"),
          false);
    connect(m_speedButton1, &QToolButton::clicked, this, &MainWindow::SpeedButton1Click);
}

void MainWindow::orderTabChain() {
    // From the photo block (or the view over it) up through the link grid, cell by cell in
    // reading order, to the boxes under the preview and on to the folder browser.
    std::vector<QWidget *> chain{m_photoBlock, m_memo4, m_memo3, m_memo1, m_memo2};
    chain.insert(chain.end(), m_lowerPaneViews.begin(), m_lowerPaneViews.end());
    chain.push_back(m_browserPanel);
    chain.insert(chain.end(), m_hrefCells.begin(), m_hrefCells.end());
    chain.push_back(m_titleBox);
    chain.push_back(m_commentBox);
    const QList<QWidget *> browser = m_folderBrowser->tabChain();
    chain.insert(chain.end(), browser.begin(), browser.end());
    for (size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // The window opens with the keys on the thumbnails, where Space does nothing.
    m_photoBlock->setFocus();
}

QWidget *MainWindow::buildUpperBand() {
    QSplitter *band = makeSplitter(Qt::Horizontal, QStringLiteral("Panel1"), 3);
    band->addWidget(buildPreview());
    band->addWidget(buildLinkEditor());
    m_folderBrowser = new FolderBrowserWidget;
    band->addWidget(m_folderBrowser);
    band->handle(1)->setObjectName(QStringLiteral("Splitter2"));
    band->handle(2)->setObjectName(QStringLiteral("Splitter3"));
    // The preview takes what the link editor and the folder browser leave.
    band->setStretchFactor(0, 1);
    band->setStretchFactor(1, 0);
    band->setStretchFactor(2, 0);
    band->setSizes({PreviewWidth, LinkEditorWidth, FolderBrowserWidth});
    connect(band, &QSplitter::splitterMoved, this, &MainWindow::ArrangePanels);
    return band;
}

QWidget *MainWindow::buildLinkEditor() {
    QWidget *panel4 = makePanel(QStringLiteral("Panel4"));
    m_panel10 = makePanel(QStringLiteral("Panel10"), panel4);
    m_panel10->setFixedHeight(49);
    m_titleBox = new QLineEdit(m_panel10);
    m_titleBox->setObjectName(QStringLiteral("Edit1"));
    m_titleBox->setGeometry(3, 2, 157, 21);
    m_commentBox = new QLineEdit(CommentPlaceholder, m_panel10);
    m_commentBox->setObjectName(QStringLiteral("Edit4"));
    m_commentBox->setGeometry(2, 24, 159, 21);
    m_commentBox->setEnabled(false);

    m_panel11 = makePanel(QStringLiteral("Panel11"), panel4);
    for (int d = 0; d < DirectionCount; ++d) {
        auto *cell = new QFrame(m_panel11);
        cell->setObjectName(QLatin1String(CellPanelNames[d]));
        cell->setFrameStyle(QFrame::Panel | QFrame::Raised);
        cell->setLineWidth(1);
        auto *image = new DirectionCellWidget(cell);
        image->setObjectName(QStringLiteral("ImgHref%1").arg(d));
        auto *fill = new QVBoxLayout(cell);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(image);
        m_cellPanels[d] = cell;
        m_hrefCells[d] = image;
    }

    auto *stack = new QVBoxLayout(panel4);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_panel10);
    stack->addWidget(m_panel11, 1);
    return panel4;
}

QWidget *MainWindow::buildPreview() {
    m_previewPane = new PreviewPaneWidget;
    m_panel3 = m_previewPane;
    m_previewFrame = m_previewPane->frame();
    m_previewFrame->setPhotoSize(QSize(162, 123));
    for (int d = 0; d < DirectionCount; ++d) {
        auto *shape = new LinkAreaShape(m_previewFrame);
        shape->setObjectName(QStringLiteral("Shape%1").arg(d));
        m_previewFrame->placeArea(shape, QRect(9 + 48 * (d % 3), 8 + 40 * (d / 3), 40, 33));
        shape->hide();
        m_areaShapes[d] = shape;
    }
    m_browserPanel = new BrowserPanel;
    m_previewFrame->addCoveringPanel(m_browserPanel);
    m_browserPanel->hide();
    return m_panel3;
}

QWidget *MainWindow::buildLowerPane() {
    QWidget *panel2 = makePanel(QStringLiteral("Panel2"));
    // The five views lie on top of each other; the rule of showTextPane decides which one
    // is seen. The photo block lies at the bottom and shows when every text pane is hidden.
    auto *stack = new QGridLayout(panel2);
    stack->setContentsMargins(0, 0, 0, 0);
    m_photoBlock = new PhotoBlockWidget(panel2);
    stack->addWidget(m_photoBlock, 0, 0);

    m_memo4 = makeTextPane(QStringLiteral("Memo4"), panel2);
    m_memo3 = makeTextPane(QStringLiteral("Memo3"), panel2);
    m_memo1 = makeTextPane(QStringLiteral("Memo1"), panel2);
    m_memo2 = makeTextPane(QStringLiteral("Memo2"), panel2);
    for (QPlainTextEdit *pane : {m_memo4, m_memo3, m_memo1, m_memo2})
        stack->addWidget(pane, 0, 0);

    // The template panes show the document's templates and edit them.
    const auto showTemplates = [this] {
        for (const auto &[pane, lines] : {std::pair{m_memo1, m_document.headTemplate()},
                                          std::pair{m_memo2, m_document.tailTemplate()}}) {
            if (PageTextFile::splitLines(pane->toPlainText()) != lines)
                pane->setPlainText(lines.join(QLatin1Char('\n')));
        }
    };
    showTemplates();
    connect(&m_document, &WalkDocument::templatesChanged, this, showTemplates);
    connect(m_memo1, &QPlainTextEdit::textChanged, this, [this] {
        m_document.setHeadTemplate(PageTextFile::splitLines(m_memo1->toPlainText()));
    });
    connect(m_memo2, &QPlainTextEdit::textChanged, this, [this] {
        m_document.setTailTemplate(PageTextFile::splitLines(m_memo2->toPlainText()));
    });
    return panel2;
}

QPlainTextEdit *MainWindow::makeTextPane(const QString &name, QWidget *parent) {
    auto *pane = new QPlainTextEdit(parent);
    pane->setObjectName(name);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixedPitch(QStringLiteral("Courier"));
    fixedPitch.setStyleHint(QFont::Monospace);
    fixedPitch.setFixedPitch(true);
    fixedPitch.setPixelSize(11);
    pane->setFont(fixedPitch);
    pane->hide();
    return pane;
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
    m_openDialog1 = makeDialog(QStringLiteral("OpenDialog1"), {QStringLiteral("*.htm (*.htm)")});
    m_openPictureDialog1 = makeDialog(
        QStringLiteral("OpenPictureDialog1"),
        {QStringLiteral("Фотографии JPEG (*.jpg)"), QStringLiteral("Фотографии JPEG (*.jpeg)")});
}

void MainWindow::buildLinkEditing() {
    m_linkEditor = new LinkEditor(
        m_document, {m_hrefCells, m_cellPanels, m_titleBox, m_commentBox, m_memo3, previewImage()},
        this);
    m_linkEditor->setPhotoBlock(m_photoBlock);
    connect(m_linkEditor, &LinkEditor::linkRefused, this,
            [this](const QString &message) { statusBar()->showMessage(message); });
    connect(m_photoBlock, &PhotoBlockWidget::linkKeyPressed, this, [this](int thumbnail, int d) {
        if (m_document.hasOpenPhoto())
            m_linkEditor->linkThumbnail(thumbnail, d);
        else
            statusBar()->showMessage(
                QStringLiteral("Сначала откройте фотографию (Enter или двойной щелчок)"));
    });
}

void MainWindow::connectWorkspace() {
    m_photoSelector = new PhotoSelector(
        m_document, *m_folderBrowser, *statusBar(),
        {[this](int p, const QImage &picture) { showPhoto(p, picture); }, [this] { closePhoto(); },
         [this] {
             // The selection that asked for the rebuild ends with what could not be loaded.
             if (const QString failure = BuildPhotoBlock(); !failure.isEmpty())
                 throw FileError(failure);
         },
         [this] {
             showPreview();
         }},
        this);
    connect(m_folderBrowser, &FolderBrowserWidget::folderChanged, this, &MainWindow::loadFolder);
    connect(m_folderBrowser, &FolderBrowserWidget::photoFileActivated, m_photoSelector,
            &PhotoSelector::OpenPhotoByFile);
    connect(m_folderBrowser, &FolderBrowserWidget::pageFileActivated, m_photoSelector,
            &PhotoSelector::OpenPhotoByPage);
    connect(m_photoBlock, &PhotoBlockWidget::thumbnailDoubleClicked, m_photoSelector,
            &PhotoSelector::ImageListFotoBlockDblClick);
}

void MainWindow::loadFolder() {
    // A new scan would throw away unsaved work: the user is asked first.
    if (!m_pageSaver->maybeSaveBeforeReload())
        return;
    // Another window may work on the folder.
    if (!m_folderLock->claim(m_folderBrowser->currentFolder())) {
        if (!workFolder().isEmpty()) {
            const QSignalBlocker quiet(m_folderBrowser);
            m_folderBrowser->setFolder(workFolder());
        }
        return;
    }
    reportLoadFailure(ReloadFolder());
}

void MainWindow::relistFolder() {
    if (workFolder().isEmpty() || m_folderBrowser->currentFolder() != workFolder()) {
        loadFolder();
        return;
    }
    const UnsavedEdits edits = UnsavedEdits::take(m_document);
    {
        // Both lists read again, without reporting a change of folder.
        const QSignalBlocker quiet(m_folderBrowser);
        m_folderBrowser->setFolder(workFolder());
    }
    QString failure;
    {
        // Also when the scan stops short.
        const auto keepEdits = qScopeGuard([this, &edits] {
            const QStringList gone = edits.restore(m_document);
            if (!gone.isEmpty())
                statusBar()->showMessage(
                    QStringLiteral("Несохранённые правки пропали: этих фотографий больше нет в "
                                   "папке: %1")
                        .arg(gone.join(QStringLiteral(", "))));
        });
        failure = ReloadFolder();
    }
    reportLoadFailure(failure);
}

void MainWindow::reportLoadFailure(const QString &failure) {
    if (!failure.isEmpty())
        Application::reportError(failure);
}

QString MainWindow::ReloadFolder() {
    ClearHrefCells();
    // Also when the scan stops at a photo it cannot decode: the photo shown before belongs
    // to a table that is gone, and a drop must not change whatever took its index.
    const auto noPhotoCurrent = qScopeGuard([this] {
        HideLinkAreas();
        m_browserPanel->hide();
        previewImage()->raise();
        m_document.setCurrentPhoto(-1);
        EnableEditCommands();
        if (!workFolder().isEmpty()) {
            LayoutSettings::addRecentFolder(workFolder());
            fillRecentFolders();
        }
    });
    return BuildPhotoBlock();
}

QString MainWindow::BuildPhotoBlock() {
    const auto rebuilt = qScopeGuard([this] { emit workspaceRebuilt(); });
    // Changes seen during the scan would meet a half-filled table.
    m_folderWatcher->stop();
    m_folderBrowser->rereadPages();
    ClearWorkspace();
    const QString folder = m_folderBrowser->currentFolder();
    // Also when the load stops early: the photos it got as far as can be edited.
    const auto watching = qScopeGuard([this, folder] {
        m_folderWatcher->watch(folder, m_folderBrowser->photoMask(), m_folderBrowser->pageMask());
    });
    return m_folderLoader
        ->load(folder, m_folderBrowser->photoFiles(), m_folderBrowser->pageFiles(),
               m_folderBrowser->unlistedPhotoFiles())
        .failure;
}

void MainWindow::ClearWorkspace() {
    m_document.clear();
    m_photoBlock->clear();
    previewImage()->clearPicture();
}

PreviewImageWidget *MainWindow::previewImage() const {
    return m_previewFrame->previewImage();
}

void MainWindow::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // The layouts have already given the panels their new sizes.
    ArrangePanels();
}

void MainWindow::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // The panels have their first real sizes only once the window is shown.
    ArrangePanels();
}

void MainWindow::closeEvent(QCloseEvent *event) {
    if (!m_pageSaver->maybeSave()) {
        event->ignore();
        return;
    }
    ClearWorkspace();
    LayoutSettings::saveLayout(*this, m_bandsMovedByUser ? nullptr : m_bands);
    event->accept();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // Whatever shows or hides a view (a save, a selection, a preview), the command that
    // brings the photo block back follows.
    if (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        EnableEditCommands();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::ArrangePanels() {
    fitPreviewBand();
    // Both boxes start 2 pixels in and end 2 pixels before the panel's edge, so that their
    // right border is not cut off.
    const int boxWidth = m_panel10->width() - 4;
    m_titleBox->setGeometry(2, m_titleBox->y(), boxWidth, m_titleBox->height());
    m_commentBox->resize(boxWidth, m_commentBox->height());
    m_folderBrowser->setControlWidths();

    const int cw = m_panel11->width() / 3 - 1;
    const int ch = m_panel11->height() / 3 - 1;
    for (int d = 0; d < DirectionCount; ++d)
        m_cellPanels[d]->setGeometry((d % 3) * cw, (d / 3) * ch, cw, ch);
}

void MainWindow::ClearHrefCells() {
    for (DirectionCellWidget *cell : m_hrefCells)
        cell->clearPicture();
}

void MainWindow::ShowLinkAreas(int photo) {
    HideLinkAreas();
    const LinkAreas areas =
        recordLinkAreas(m_document.record(photo), m_previewFrame->displayedSize());
    for (int d = 0; d < DirectionCount; ++d) {
        const LinkAreaRect &area = areas[d];
        if (!area.Visible)
            continue;
        LinkAreaShape *shape = m_areaShapes[d];
        shape->show();
        shape->raise();
        m_previewFrame->placeArea(shape, QRect(area.Left, area.Top, area.Width, area.Height));
    }
}

void MainWindow::HideLinkAreas() {
    for (LinkAreaShape *shape : m_areaShapes)
        shape->hide();
}

void MainWindow::ApplyBorderColor(bool inverted) {
    for (LinkAreaShape *shape : m_areaShapes)
        shape->setInverted(inverted);
}

void MainWindow::UpdatePreviewCommand(int photo) {
    m_menuViewE->setEnabled(isOn(m_document.record(photo).HasPage));
}

void MainWindow::GeneratePage(int photo) {
    m_document.showPageText(m_document.generatePage(photo).join(QLatin1Char('\n')));
}

void MainWindow::EnableEditCommands() {
    const bool open = m_document.hasOpenPhoto();
    for (QWidget *command :
         {static_cast<QWidget *>(m_buttonKod), static_cast<QWidget *>(m_speedButton2),
          static_cast<QWidget *>(m_speedButton1)})
        command->setEnabled(open);
    m_menuSave->setEnabled(open);
    m_menuGenerate->setEnabled(open);
    if (open)
        UpdatePreviewCommand(m_document.currentPhoto());
    else
        m_menuViewE->setEnabled(false);
    m_menuSaveAll->setEnabled(m_pageSaver->hasUnsavedWork());
    bool otherView = !m_browserPanel->isHidden();
    for (const QPlainTextEdit *pane : {m_memo1, m_memo2, m_memo3, m_memo4})
        otherView = otherView || !pane->isHidden();
    for (const QWidget *view : m_lowerPaneViews)
        otherView = otherView || !view->isHidden();
    m_buttonViewFotoBlock->setEnabled(otherView);
}

void MainWindow::fitPreviewBand() {
    if (m_bandsMovedByUser || !m_document.hasOpenPhoto())
        return;
    const int keptBelow =
        KeptThumbnailRows * PhotoBlockCanvas::CellHeight + m_photoBlock->frameWidth() * 2;
    const int room = m_bands->height() - m_bands->handleWidth() - keptBelow;
    const int wanted = qMin(m_previewFrame->photoSize().height(), room);
    // Never below the start-up height: the band only takes height the window gained.
    const int upper = qMax(UpperBandHeight, wanted);
    const QList<int> sizes = m_bands->sizes();
    if (sizes.value(0) != upper)
        m_bands->setSizes({upper, m_bands->height() - m_bands->handleWidth() - upper});
}

void MainWindow::fillRecentFolders() {
    m_recentFolders->clear();
    const QStringList folders = LayoutSettings::recentFolders();
    for (int i = 0; i < folders.size(); ++i) {
        const QString &folder = folders.at(i);
        QAction *item = m_recentFolders->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(folder)));
        item->setObjectName(QStringLiteral("RecentFolder%1").arg(i + 1));
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(item, &QAction::triggered, this, [this, folder] { openRecentFolder(folder); });
    }
    m_recentFolders->setEnabled(!folders.isEmpty());
}

void MainWindow::openRecentFolder(const QString &folder) {
    try {
        // Loads it as a choice in the folder browser does, asking first about unsaved work.
        m_folderBrowser->setFolder(folder);
    } catch (const Error &) {
        statusBar()->showMessage(QStringLiteral("Папки %1 больше нет").arg(folder));
        fillRecentFolders();
    }
}

void MainWindow::closePhoto() {
    ClearHrefCells();
    m_document.setCurrentPhoto(-1);
    m_commentBox->setText(CommentPlaceholder);
    previewImage()->clearPicture();
    for (QPlainTextEdit *pane : {m_memo1, m_memo2, m_memo3, m_memo4})
        pane->hide();
    HideLinkAreas();
    m_menuSave->setEnabled(false);
}

void MainWindow::showPhoto(int p, const QImage &picture) {
    ClearHrefCells();
    showRecord(p);
    previewImage()->setPicture(picture);
    m_previewFrame->setPhotoSize(m_photoBlock->photoSize(p));
    showPreview();
    ArrangePanels();
    // Over the preview image, which has just come to the front.
    ShowLinkAreas(p);
    EnableEditCommands();
    UpdatePreviewCommand(p);
}

void MainWindow::showPreview() {
    previewImage()->raise();
    previewImage()->show();
    m_browserPanel->hide();
}

void MainWindow::showRecord(int p) {
    const PhotoRecord &record = m_document.record(p);
    // Typing goes on in the box while the record follows it: the cursor stays.
    if (m_commentBox->text() != record.PhotoComment) {
        const int cursor = m_commentBox->cursorPosition();
        m_commentBox->setText(record.PhotoComment);
        m_commentBox->setCursorPosition(cursor);
    }
    m_commentBox->setEnabled(isOn(record.ShowComment));
    for (int d = 0; d < DirectionCount; ++d) {
        int target = -1;
        try {
            target = m_document.table().linkPhotoIndex(p, d);
        } catch (const FormatError &) {
            // A damaged entry names no photo; the link itself still works by its page name.
        }
        // A link whose photo index names no picture (written when the folder held other
        // photos, or a photo that could not be opened) leaves its cell empty.
        if (m_document.hasPicture(target)) {
            m_hrefCells[d]->setPicture(m_photoBlock->thumbnail(target));
            m_hrefCells[d]->setProportions(m_photoBlock->photoSize(target));
        } else
            m_hrefCells[d]->clearPicture();
    }
    m_speedButton2->setOn(isOn(record.StretchV));
    m_speedButton1->setOn(isOn(record.StretchH));
    ApplyBorderColor(isOn(record.InvertBorder));
}

void MainWindow::connectDocument() {
    // Every edit, undo and redo changes what can be saved.
    connect(&m_document.history(), &QUndoStack::indexChanged, this,
            &MainWindow::EnableEditCommands);
    connect(&m_document, &WalkDocument::recordChanged, this, [this](int photo) {
        if (photo != m_document.currentPhoto())
            return;
        showRecord(photo);
        ShowLinkAreas(photo);
        UpdatePreviewCommand(photo);
    });
    connect(&m_document, &WalkDocument::settingsChanged, this, [this] {
        const QColor pen = ColorGridWidget::paletteColor(m_document.settings().BorderColorIndex);
        for (LinkAreaShape *shape : m_areaShapes)
            shape->setPenColor(pen);
    });
    connect(&m_document, &WalkDocument::pageTextChanged, this, [this] {
        if (m_memo3->toPlainText() != m_document.pageText())
            m_memo3->setPlainText(m_document.pageText());
    });
    connect(&m_document, &WalkDocument::pageSaved, this, [this](int photo) {
        m_folderBrowser->rereadPages();
        // A record whose photo could not be decoded has no thumbnail, so no mark.
        if (photo < m_photoBlock->count())
            m_photoBlock->showMark(photo);
        // A save leaves no photo open.
        closePhoto();
        EnableEditCommands();
        if (!m_document.hasUnsavedWork())
            m_document.history().setClean();
    });
    // The block marks the photos whose changes are not saved yet.
    for (const auto changed : {&WalkDocument::recordChanged, &WalkDocument::pageSaved})
        connect(&m_document, changed, this, [this](int photo) {
            if (photo >= 0 && photo < m_photoBlock->count() && photo < m_document.table().count()) {
                m_photoBlock->setUnsaved(photo, isOn(m_document.record(photo).Modified));
                // A page read again may have gone.
                m_photoBlock->setMarkShown(photo, isOn(m_document.record(photo).HasPage));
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
            m_photoSelector->ImageListFotoBlockDblClick(photo);
        } catch (const Error &error) {
            statusBar()->showMessage(error.message());
        }
    });
}

void MainWindow::showPhotoBlock() {
    for (QPlainTextEdit *pane : {m_memo1, m_memo2, m_memo3, m_memo4})
        pane->hide();
    for (QWidget *view : m_lowerPaneViews)
        view->hide();
}

void MainWindow::addLowerPaneView(QWidget *view) {
    auto *stack = static_cast<QGridLayout *>(m_photoBlock->parentWidget()->layout());
    stack->addWidget(view, 0, 0);
    view->hide();
    view->installEventFilter(this);
    m_lowerPaneViews.push_back(view);
}

void MainWindow::showLowerPaneView(QWidget *view) {
    for (QPlainTextEdit *pane : {m_memo1, m_memo2, m_memo3, m_memo4})
        pane->hide();
    for (QWidget *each : m_lowerPaneViews)
        each->setVisible(each == view);
    view->raise();
}

void MainWindow::showTextPane(QPlainTextEdit *pane) {
    for (QWidget *view : m_lowerPaneViews)
        view->hide();
    pane->raise();
    for (QPlainTextEdit *each : {m_memo1, m_memo2, m_memo3, m_memo4})
        each->setVisible(each == pane);
}

void MainWindow::button_GenerationKodClick() {
    if (m_document.currentPhoto() >= 0)
        GeneratePage(m_document.currentPhoto());
}

void MainWindow::button_KodClick() {
    if (m_document.currentPhoto() >= 0)
        GeneratePage(m_document.currentPhoto());
    else
        m_document.showPageText(QString());
    showTextPane(m_memo3);
}

void MainWindow::button_KodNavigatorClick() {
    showTextPane(m_memo4);
    const QStringList code = NavigatorCodeGenerator::GenerateNavigatorCode(
        m_document.settings(), m_previewFrame->displayedSize());
    m_memo4->setPlainText(code.join(QLatin1Char('\n')));
}

void MainWindow::button_KodTopClick() {
    showTextPane(m_memo1);
}

void MainWindow::button_KodDownClick() {
    showTextPane(m_memo2);
}

void MainWindow::button_ViewFotoBlockClick() {
    showPreview();
    showPhotoBlock();
    if (m_document.currentPhoto() >= 0) {
        ShowLinkAreas(m_document.currentPhoto());
        UpdatePreviewCommand(m_document.currentPhoto());
    } else {
        HideLinkAreas();
    }
}

void MainWindow::button_SaveClick() {
    m_pageSaver->SavePage(m_document.currentPhoto());
}

void MainWindow::PreviewPage() {
    m_browserPanel->show();
    m_browserPanel->raise();
    try {
        m_browserPanel->navigate(
            QDir(workFolder())
                .filePath(pageFileName(m_document.record(m_document.currentPhoto()).PhotoFile)));
    } catch (const Error &) {
        // The browser pane keeps what it showed; a preview is not worth a message.
    }
}

void MainWindow::button_ViewEClick() {
    if (m_document.currentPhoto() >= 0)
        PreviewPage();
}

void MainWindow::toggleStretch(WalkDocument::Stretch stretch, QString PhotoRecord::*flag) {
    const int photo = m_document.currentPhoto();
    if (photo < 0)
        return;
    m_document.setStretch(photo, stretch, !isOn(m_document.record(photo).*flag));
}

void MainWindow::SpeedButton1Click() {
    toggleStretch(WalkDocument::Stretch::Horizontal, &PhotoRecord::StretchH);
}

void MainWindow::SpeedButton2Click() {
    toggleStretch(WalkDocument::Stretch::Vertical, &PhotoRecord::StretchV);
}

void MainWindow::openFolderOf(QFileDialog *dialog) {
    dialog->setDirectory(m_folderBrowser->currentFolder());
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    // Only the file's folder matters; the browser reports the change even for the folder
    // it already shows, and puts its volume into the drive box.
    m_folderBrowser->setFolder(QFileInfo(dialog->selectedFiles().constFirst()).absolutePath());
}

void MainWindow::Menu_Open_HTMClick() {
    openFolderOf(m_openDialog1);
}

void MainWindow::Menu_Open_JPGClick() {
    openFolderOf(m_openPictureDialog1);
}

void MainWindow::Menu_ExitClick() {
    close();
}

void MainWindow::N5Click() {
    try {
        SettingsDialog dialog(m_document, this);
        dialog.exec();
    } catch (const Error &) {
        // A current photo outside the table: the dialog has no options to show.
    }
}

void MainWindow::N6Click() {
    try {
        AboutDialog dialog(this);
        dialog.exec();
    } catch (const Error &) {
        // The about box is a courtesy: failing to show it is not worth a message.
    }
}

void MainWindow::RegenerateAllPages() {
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
    try {
        const PageRegenerator::Result result = PageRegenerator::regenerate(
            m_folderBrowser->currentFolder(), m_document.headTemplate(), m_document.tailTemplate());
        written = result.writtenPages.size();
        for (const PageRegenerator::Failure &failure : result.failures)
            failures << QStringLiteral("%1: %2").arg(failure.fileName, failure.message);
    } catch (const Error &error) {
        failures << error.message();
    }
    const QString summary =
        QStringLiteral("Пересоздано страниц: %1, ошибок: %2").arg(written).arg(failures.size());
    // The window shows what is on disk now; a photo that cannot be loaded is told with the rest.
    if (const QString failure = ReloadFolder(); !failure.isEmpty())
        failures << failure;
    statusBar()->showMessage(summary);
    if (!failures.isEmpty())
        m_pageSaver->showFailures(QStringLiteral("Не все страницы пересозданы"), failures);
}

} // namespace pelorin
