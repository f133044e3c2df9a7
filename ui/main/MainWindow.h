// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkDocument.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <vector>

class QFileDialog;
class QImage;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolBar;
class QPlainTextEdit;
class QSplitter;
class QToolButton;

namespace pelorin {

class BrowserPanel;
class DirectionCellWidget;
class FolderBrowserWidget;
class FolderLoader;
class FolderLockKeeper;
class FolderWatcher;
class LinkAreaShape;
class PageSaver;
class PhotoSelector;
class LinkEditor;
class PhotoBlockWidget;
class PreviewFrameWidget;
class PreviewImageWidget;
class PreviewPaneWidget;
class StretchToggleButton;
class WalkTools;

// The main window TForm1: tool bar, menu, the upper band (preview with its link areas, link
// grid, folder browser), the lower pane (photo block and four text panes) and the status
// bar. It owns the walk document, composes the views that show it, asks the save question
// and shows results. Widgets carry the names of the window layout as object names.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // startFolder is where the folder browser starts; empty means the working directory.
    // What the comment box shows while no photo is open.
    static inline const QString CommentPlaceholder = QStringLiteral("На этом снимке...");

    explicit MainWindow(const QString &startFolder = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window, shown at once when a start folder is to be loaded.
    static std::unique_ptr<MainWindow> startUp(const QString &startFolder);

    WalkDocument &document() { return m_document; }
    FolderLoader *folderLoader() const { return m_folderLoader; }

    // HrefCells and AreaShapes: the cell image and the link area of each direction.
    DirectionCellWidget *hrefCell(int direction) const { return m_hrefCells.at(direction); }
    LinkAreaShape *areaShape(int direction) const { return m_areaShapes.at(direction); }
    QWidget *cellPanel(int direction) const { return m_cellPanels.at(direction); }

    PreviewFrameWidget *previewFrame() const { return m_previewFrame; }
    PreviewPaneWidget *previewPane() const { return m_previewPane; }
    PreviewImageWidget *previewImage() const;
    BrowserPanel *browserPanel() const { return m_browserPanel; }
    FolderBrowserWidget *folderBrowser() const { return m_folderBrowser; }
    PhotoBlockWidget *photoBlock() const { return m_photoBlock; }
    PageSaver *pageSaver() const { return m_pageSaver; }
    FolderLockKeeper *folderLockKeeper() const { return m_folderLock; }
    FolderWatcher *folderWatcher() const { return m_folderWatcher; }
    // The folder the photo table was built from: pages are written there, whatever folder
    // the browser shows. Empty until a folder is loaded.
    QString workFolder() const { return m_document.folder(); }
    QToolButton *saveButton() const { return m_buttonSave; }
    QToolButton *viewFotoBlockButton() const { return m_buttonViewFotoBlock; }
    PhotoSelector *photoSelector() const { return m_photoSelector; }
    LinkEditor *linkEditor() const { return m_linkEditor; }
    QLineEdit *titleBox() const { return m_titleBox; }
    QLineEdit *commentBox() const { return m_commentBox; }
    QPlainTextEdit *headTemplatePane() const { return m_memo1; }
    QPlainTextEdit *tailTemplatePane() const { return m_memo2; }
    QPlainTextEdit *pagePane() const { return m_memo3; }
    QPlainTextEdit *navigatorPane() const { return m_memo4; }
    StretchToggleButton *stretchVerticalButton() const { return m_speedButton2; }
    StretchToggleButton *stretchHorizontalButton() const { return m_speedButton1; }
    QFileDialog *openPageDialog() const { return m_openDialog1; }
    QFileDialog *openPictureDialog() const { return m_openPictureDialog1; }

    // Lays out the link grid and the boxes of the upper band from the panels' sizes.
    void ArrangePanels();
    void ClearHrefCells();
    void ShowLinkAreas(int photo);
    void HideLinkAreas();
    void ApplyBorderColor(bool inverted);
    void UpdatePreviewCommand(int photo);
    // The generated page of a photo becomes the page text.
    void GeneratePage(int photo);
    // Enables the commands that can act now and disables the others: those on the open
    // photo, the preview of its page, saving all, and bringing the photo block back.
    void EnableEditCommands();
    // The state with no photo open, as a save leaves it: no current photo, empty direction
    // cells, preview and page pane, the comment box's placeholder, the text panes hidden,
    // no link areas, button_Save disabled.
    void closePhoto();
    // Shows the current photo p with its picture, as a selection does.
    void showPhoto(int p, const QImage &picture);
    // The preview picture in front of the page browser.
    void showPreview();

    // Further views of the lower pane: shown one at a time like the text panes, hidden
    // whenever a text pane or the photo block is shown.
    void addLowerPaneView(QWidget *view);
    void showLowerPaneView(QWidget *view);
    WalkTools *walkTools() const { return m_walkTools; }
    // Where further commands go: the menu "Правка", the menu item "Настройка" (menus are
    // placed before it) and the tool bar.
    QMenu *editMenu() const { return m_editMenu; }
    QAction *settingsAction() const { return m_settingsAction; }
    QToolBar *toolBar() const { return m_toolBar; }
    // The photo block in front: every text pane and further view of the lower pane hidden.
    void showPhotoBlock();

    // What the user asks for with a change of folder, the load command or an open
    // command: loads the folder the browser shows.
    void loadFolder();
    // The load command: lists the work folder again (photos and pages), keeping the edits
    // not saved yet of the photos still there; another folder in the browser is loaded.
    void relistFolder();
    // Scans the folder the browser shows into the photo table and the photo block. Returns
    // what the user is to be told of photos that could not be loaded, empty when none.
    QString ReloadFolder();
    // The scan alone: the page list is read again, the photo list is taken as shown.
    QString BuildPhotoBlock();
    // Empties the photo table, the photo block and the preview picture.
    void ClearWorkspace();
    // Writes every page again from its data block with the templates of the window, in the
    // folder the browser shows, then loads that folder again. Asks first about unsaved work.
    void RegenerateAllPages();

    void button_GenerationKodClick();
    void button_KodClick();
    void button_KodNavigatorClick();
    void button_KodTopClick();
    void button_KodDownClick();
    void button_ViewFotoBlockClick();
    void button_SaveClick();
    // Shows the saved page of the current photo in the browser pane.
    void PreviewPage();
    void button_ViewEClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void Menu_Open_HTMClick();
    void Menu_Open_JPGClick();
    void Menu_ExitClick();
    void N5Click();
    void N6Click();

signals:
    // The photo table was emptied and filled again from a folder (also when the scan
    // stopped at a photo it could not decode).
    void workspaceRebuilt();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // FormClose: unsaved work is offered for saving first; Cancel keeps the window open.
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenu();
    void buildEditMenu(QMenuBar *bar);
    void buildToolBar();
    void buildUndoButtons(QToolBar *bar);
    QWidget *buildUpperBand();
    QWidget *buildLinkEditor();
    QWidget *buildPreview();
    QWidget *buildLowerPane();
    QPlainTextEdit *makeTextPane(const QString &name, QWidget *parent);
    void buildFileDialogs();
    void buildLinkEditing();
    void FormCreate(const QString &startFolder);
    void connectWorkspace();
    void connectDocument();
    // The comment, cells, stretch buttons and border of photo p as its record has them.
    void showRecord(int p);
    // Tab's way through the window, and the focus it starts with.
    void orderTabChain();

    void showTextPane(QPlainTextEdit *pane);
    // Gives the preview band the height the open photo needs, up to what leaves the photo
    // block three rows of thumbnails, until the user moves the band's splitter.
    void fitPreviewBand();
    void fillRecentFolders();
    void openRecentFolder(const QString &folder);
    void toggleStretch(WalkDocument::Stretch stretch, QString PhotoRecord::*flag);
    void openFolderOf(QFileDialog *dialog);
    void reportLoadFailure(const QString &failure);

    WalkDocument m_document;
    PageSaver *m_pageSaver = nullptr;
    FolderLoader *m_folderLoader = nullptr;
    FolderLockKeeper *m_folderLock = nullptr;
    FolderWatcher *m_folderWatcher = nullptr;
    PhotoSelector *m_photoSelector = nullptr;
    bool m_loadStartFolder = false; // a start folder was given and found

    std::array<QWidget *, DirectionCount> m_cellPanels{};
    std::array<DirectionCellWidget *, DirectionCount> m_hrefCells{};
    std::array<LinkAreaShape *, DirectionCount> m_areaShapes{};

    QSplitter *m_bands = nullptr;
    bool m_bandsMovedByUser = false;
    QMenu *m_recentFolders = nullptr;
    QMenu *m_editMenu = nullptr;
    QToolBar *m_toolBar = nullptr;       // ToolBar1
    QAction *m_settingsAction = nullptr; // N5
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    QAction *m_menuLoad = nullptr;
    QAction *m_menuGenerate = nullptr;
    QAction *m_menuSave = nullptr;
    QAction *m_menuSaveAll = nullptr;
    QAction *m_menuViewE = nullptr;
    QToolButton *m_buttonGenerate = nullptr;
    QToolButton *m_buttonKod = nullptr;
    QToolButton *m_buttonSave = nullptr;
    QToolButton *m_buttonViewE = nullptr;
    QToolButton *m_buttonViewFotoBlock = nullptr;
    StretchToggleButton *m_speedButton1 = nullptr;
    StretchToggleButton *m_speedButton2 = nullptr;

    QWidget *m_panel3 = nullptr;
    QWidget *m_panel10 = nullptr;
    QWidget *m_panel11 = nullptr;
    QLineEdit *m_titleBox = nullptr;
    QLineEdit *m_commentBox = nullptr;
    PreviewFrameWidget *m_previewFrame = nullptr;
    PreviewPaneWidget *m_previewPane = nullptr;
    BrowserPanel *m_browserPanel = nullptr;
    FolderBrowserWidget *m_folderBrowser = nullptr;

    PhotoBlockWidget *m_photoBlock = nullptr;
    QPlainTextEdit *m_memo1 = nullptr;
    QPlainTextEdit *m_memo2 = nullptr;
    QPlainTextEdit *m_memo3 = nullptr;
    QPlainTextEdit *m_memo4 = nullptr;

    QFileDialog *m_openDialog1 = nullptr;
    QFileDialog *m_openPictureDialog1 = nullptr;

    LinkEditor *m_linkEditor = nullptr;
    std::vector<QWidget *> m_lowerPaneViews;
    WalkTools *m_walkTools = nullptr;
};

} // namespace pelorin
