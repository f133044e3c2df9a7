// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

namespace pelorin {

class WalkDocument;

// Every command of the main window, built once: caption with its mnemonic, shortcut,
// picture and a tool tip naming the key. The menus and the tool bar show the same actions,
// and updateStates() alone decides which of them can act now. Object names are those of the
// window layout where it has one; a tool button carries the layout's button name.
class WindowActions : public QObject {
    Q_OBJECT
public:
    // The actions belong to window, where their shortcuts work.
    WindowActions(WalkDocument &document, QWidget &window);

    // Fills the menu bar: "Файл", "Правка", "Вид", "Настройка", "?". The view menu ends with
    // viewCommands, the preview's own zoom commands.
    void buildMenus(QMenuBar &bar, const QList<QAction *> &viewCommands);
    // The tool bar ToolBar1 with a button for each command that has one.
    QToolBar *buildToolBar();

    // Whether a view of the lower pane or the page browser covers what a photo shows; the
    // command that brings the photos back serves only then.
    void setPhotoViewCovered(bool covered);
    // Enables the commands that can act now and disables the others.
    void updateStates();

    QMenu *recentFoldersMenu() const { return m_recentFolders; }

    // "Файл"
    QAction *openPage() const { return m_openPage; }
    QAction *openPicture() const { return m_openPicture; }
    QAction *loadPhotos() const { return m_loadPhotos; }
    QAction *generatePage() const { return m_generatePage; }
    QAction *savePage() const { return m_savePage; }
    QAction *saveAllPages() const { return m_saveAllPages; }
    QAction *regenerateAllPages() const { return m_regenerateAllPages; }
    QAction *publishWalk() const { return m_publishWalk; }
    QAction *previewPage() const { return m_previewPage; }
    QAction *exit() const { return m_exit; }
    // "Правка"
    QAction *undo() const { return m_undo; }
    QAction *redo() const { return m_redo; }
    QAction *returnLink() const { return m_returnLink; }
    QAction *markWalkStart() const { return m_markWalkStart; }
    QAction *suggestLinks() const { return m_suggestLinks; }
    // "Вид" and the view buttons of the tool bar
    QAction *showPhotos() const { return m_showPhotos; }
    QAction *showWalkCheck() const { return m_showWalkCheck; }
    QAction *showWalkMap() const { return m_showWalkMap; }
    QAction *saveWalkMap() const { return m_saveWalkMap; }
    QAction *showNavigatorCode() const { return m_showNavigatorCode; }
    QAction *showHeadTemplate() const { return m_showHeadTemplate; }
    QAction *showTailTemplate() const { return m_showTailTemplate; }
    QAction *showPageText() const { return m_showPageText; }
    // The stretch toggles, checked while the open photo's link areas stretch.
    QAction *stretchVertical() const { return m_stretchVertical; }
    QAction *stretchHorizontal() const { return m_stretchHorizontal; }
    // The menu bar's own items
    QAction *openSettings() const { return m_openSettings; }
    QAction *openAbout() const { return m_openAbout; }

private:
    QAction *make(const char *name, const QString &caption, const QString &hint = QString(),
                  const QKeySequence &key = QKeySequence(), const QString &picture = QString());
    void makeHistoryCommands();

    WalkDocument &m_document;
    QWidget &m_window;
    bool m_photoViewCovered = false;
    QMenu *m_recentFolders = nullptr; // RecentFolders

    QAction *m_openPage;           // Menu_Open_HTM
    QAction *m_openPicture;        // Menu_Open_JPG
    QAction *m_loadPhotos;         // Menu_Load, button_CreateFotoBlock
    QAction *m_generatePage;       // Menu_Generate, button_GenerationKod
    QAction *m_savePage;           // Menu_Save, button_Save
    QAction *m_saveAllPages;       // N4
    QAction *m_regenerateAllPages; // RegenerateAllPages
    QAction *m_publishWalk;        // Menu_Publish
    QAction *m_previewPage;        // Menu_View_E_, button_ViewE
    QAction *m_exit;               // Menu_Exit
    QAction *m_undo = nullptr;     // Menu_Undo, button_Undo
    QAction *m_redo = nullptr;     // Menu_Redo, button_Redo
    QAction *m_returnLink;         // Menu_ReturnLink
    QAction *m_markWalkStart;      // Menu_WalkStart
    QAction *m_suggestLinks;       // Menu_SuggestLinks, button_SuggestLinks
    QAction *m_showPhotos;         // Menu_View_Photos, button_ViewFotoBlock
    QAction *m_showWalkCheck;      // Menu_View_WalkCheck, button_WalkCheck
    QAction *m_showWalkMap;        // Menu_View_WalkMap, button_WalkMap
    QAction *m_saveWalkMap;        // Menu_SaveWalkMap
    QAction *m_showNavigatorCode;  // button_KodNavigator
    QAction *m_showHeadTemplate;   // button_KodTop
    QAction *m_showTailTemplate;   // button_KodDown
    QAction *m_showPageText;       // button_Kod
    QAction *m_stretchVertical;    // SpeedButton2
    QAction *m_stretchHorizontal;  // SpeedButton1
    QAction *m_openSettings;       // N5
    QAction *m_openAbout;          // N6
};

} // namespace pelorin
