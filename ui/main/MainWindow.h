// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkAreaOverlay.h"
#include "LinkPanelWidget.h"
#include "LowerPaneWidget.h"
#include "WalkDocument.h"

#include <QMainWindow>
#include <memory>

class QFileDialog;
class QImage;
class QLineEdit;
class QPlainTextEdit;
class QSplitter;

namespace pelorin {

class BrowserPanel;
class DirectionCellWidget;
class FolderBrowserWidget;
class FolderLoader;
class FolderLockKeeper;
class FolderRelister;
class FolderWatcher;
class LinkAreaShape;
class LinkEditor;
class PageSaver;
class PhotoBlockWidget;
class PhotoSelector;
class PreviewFrameWidget;
class PreviewImageWidget;
class PreviewPaneWidget;
class WalkTools;
class WindowActions;

// The main window TForm1: tool bar, menu, the upper band (preview with its link areas, link
// editor, folder browser), the lower pane (photo block, text panes and further views) and
// the status bar. It owns the walk document, composes the views that show it, runs the
// commands of WindowActions, asks the user's questions and shows results.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // startFolder is where the folder browser starts; empty means the working directory.
    explicit MainWindow(const QString &startFolder = QString(), QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window, shown at once when a start folder is to be loaded.
    static std::unique_ptr<MainWindow> startUp(const QString &startFolder);

    WalkDocument &document() { return m_document; }
    WindowActions &actions() const { return *m_actions; }
    FolderLoader *folderLoader() const { return m_folderLoader; }
    // The folder the photo table was built from: pages are written there, whatever folder
    // the browser shows. Empty until a folder is loaded.
    QString workFolder() const { return m_document.folder(); }

    // The views the window is composed of.
    DirectionCellWidget *hrefCell(int direction) const {
        return m_linkPanel->cells().at(direction);
    }
    QWidget *cellPanel(int direction) const { return m_linkPanel->cellPanels().at(direction); }
    LinkAreaShape *areaShape(int direction) const { return m_linkAreas->shape(direction); }
    QLineEdit *titleBox() const { return m_linkPanel->titleEdit(); }
    QLineEdit *commentBox() const { return m_linkPanel->commentEdit(); }
    PreviewPaneWidget *previewPane() const { return m_previewPane; }
    PreviewFrameWidget *previewFrame() const { return m_previewFrame; }
    PreviewImageWidget *previewImage() const;
    BrowserPanel *browserPanel() const { return m_browserPanel; }
    FolderBrowserWidget *folderBrowser() const { return m_folderBrowser; }
    LowerPaneWidget *lowerPane() const { return m_lowerPane; }
    PhotoBlockWidget *photoBlock() const { return m_lowerPane->photoBlock(); }
    QPlainTextEdit *headTemplatePane() const { return m_lowerPane->headTemplatePane(); }
    QPlainTextEdit *tailTemplatePane() const { return m_lowerPane->tailTemplatePane(); }
    QPlainTextEdit *pagePane() const { return m_lowerPane->pagePane(); }
    QPlainTextEdit *navigatorPane() const { return m_lowerPane->navigatorPane(); }
    PageSaver *pageSaver() const { return m_pageSaver; }
    FolderLockKeeper *folderLockKeeper() const { return m_folderLock; }
    FolderWatcher *folderWatcher() const { return m_folderWatcher; }
    FolderRelister *folderRelister() const { return m_folderRelister; }
    PhotoSelector *photoSelector() const { return m_photoSelector; }
    LinkEditor *linkEditor() const { return m_linkEditor; }
    WalkTools *walkTools() const { return m_walkTools; }

    // ShowLinkAreas: the link areas of photo over the preview.
    void showLinkAreas(int photo);

    // What the user asks for with a choice of folder in the browser, a recent folder or an
    // open command: loads folder, asking first about unsaved work and, when another window
    // holds it, whether to open it at all. A refusal leaves the work as it was.
    void loadFolder(const QString &folder);
    // The load command: lists the work folder again (photos and pages), keeping the edits
    // not saved yet of the photos still there and the open photo (FolderRelister); before
    // any folder is loaded, loads the one the browser shows.
    void relistFolder();
    // ReloadFolder: scans the work folder (before any is loaded, the one the browser shows)
    // into the photo table and the photo block, leaving no photo open. Returns what the
    // user is to be told of photos that could not be loaded, empty when none.
    QString reloadFolder();
    // Writes every page again from its data block with the templates of the window, in the
    // work folder (before any is loaded, the one the browser shows), then loads that folder
    // again. Asks first about unsaved work.
    void regenerateAllPages();

signals:
    // The photo table was emptied and filled again from a folder (also when the scan
    // stopped at a photo it could not decode).
    void workspaceRebuilt();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // FormClose: unsaved work is offered for saving first; Cancel keeps the window open.
    void closeEvent(QCloseEvent *event) override;

private:
    // Building the window
    QWidget *buildUpperBand();
    QWidget *buildPreview();
    void buildFileDialogs();
    void buildLinkEditing();
    void connectActions();
    void connectWorkspace();
    void connectDocument();
    void formCreate(const QString &startFolder);
    // Tab's way through the window, and the focus it starts with.
    void orderTabChain();

    // ArrangePanels: lays out the link grid and the boxes of the upper band from the panels'
    // sizes.
    void arrangePanels();
    // Gives the preview band the height the open photo needs, up to what leaves the photo
    // block three rows of thumbnails, until the user moves the band's splitter.
    void fitPreviewBand();

    // Showing the current photo
    // The state with no photo open: no current photo, empty direction
    // cells, preview and page pane, the comment box's placeholder, no text pane, no link
    // areas.
    void closePhoto();
    // Shows the current photo p with its picture, as a selection does.
    void showPhoto(int p, const QImage &picture);
    // The comment, cells and link areas of photo p as its record has them.
    void showRecord(int p);
    // The preview picture in front of the page browser, or the page browser in front.
    void showPreview();
    void showBrowser();
    // Whether anything covers the photo block or the preview: the command bringing them back
    // follows.
    void notePhotoViewCovered();

    // The commands
    void generateCurrentPage();
    void showPageText();
    void showNavigatorCode();
    void showPhotos();
    void previewPage();
    void toggleStretch(WalkDocument::Stretch stretch, QString PhotoRecord::*flag);
    // The open commands: the folder browser moves to the folder of the file chosen in dialog.
    void openFolderOf(QFileDialog *dialog);
    void openSettings();
    void openAbout();
    void publishWalk();
    void fillRecentFolders();
    void openRecentFolder(const QString &folder);

    // The folder the load commands act on: the work folder, or before any is loaded the one
    // the browser shows (the start folder, the last one, the working directory), as if
    // chosen there.
    QString commandFolder() const;
    // ReloadFolder of folder.
    QString reloadFolder(const QString &folder);
    // BuildPhotoBlock: the scan of folder alone, listed by the browser's masks. Returns what
    // reloadFolder returns.
    QString buildPhotoBlock(const QString &folder);
    // ClearWorkspace: empties the photo table, the photo block and the preview picture.
    void clearWorkspace();
    void reportLoadFailure(const QString &failure);

    WalkDocument m_document;
    WindowActions *m_actions = nullptr;
    PageSaver *m_pageSaver = nullptr;
    FolderLoader *m_folderLoader = nullptr;
    FolderLockKeeper *m_folderLock = nullptr;
    FolderWatcher *m_folderWatcher = nullptr;
    FolderRelister *m_folderRelister = nullptr;
    PhotoSelector *m_photoSelector = nullptr;
    LinkEditor *m_linkEditor = nullptr;
    WalkTools *m_walkTools = nullptr;
    QString m_startFolder; // a start folder given and found, loaded by startUp

    QSplitter *m_bands = nullptr; // Bands: the upper band over the lower pane, at Splitter1
    bool m_bandsMovedByUser = false;
    PreviewPaneWidget *m_previewPane = nullptr;     // Panel3
    PreviewFrameWidget *m_previewFrame = nullptr;   // Panel15
    LinkAreaOverlay *m_linkAreas = nullptr;         // Shape0..Shape8
    BrowserPanel *m_browserPanel = nullptr;         // Panel7
    LinkPanelWidget *m_linkPanel = nullptr;         // Panel4
    FolderBrowserWidget *m_folderBrowser = nullptr; // Panel5
    LowerPaneWidget *m_lowerPane = nullptr;         // Panel2

    QFileDialog *m_openPageDialog = nullptr;    // OpenDialog1
    QFileDialog *m_openPictureDialog = nullptr; // OpenPictureDialog1
};

} // namespace pelorin
