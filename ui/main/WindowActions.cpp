// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowActions.h"

#include "TextFlag.h"
#include "WalkDocument.h"
#include "WidgetBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

// Resources of a static library are registered by hand, outside any namespace.
static void initCommandPictures() {
    Q_INIT_RESOURCE(ToolBarPictures);
    Q_INIT_RESOURCE(WalkPictures);
    Q_INIT_RESOURCE(SuggestPictures);
}

namespace pelorin {

WindowActions::WindowActions(WalkDocument &document, QWidget &window)
    : QObject(&window)
    , m_document(document)
    , m_window(window) {
    initCommandPictures();
    m_openPage =
        make("Menu_Open_HTM", QStringLiteral("&Открыть страницу"), QString(), QKeySequence::Open);
    m_openPicture = make("Menu_Open_JPG", QStringLiteral("Открыть &фотографию"), QString(),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    m_loadPhotos = make("Menu_Load", QStringLiteral("&Загрузить фотографии"),
                        QStringLiteral("Загрузить фотографии"), QKeySequence(Qt::Key_F5),
                        QStringLiteral(":/toolbar/load-photos.svg"));
    m_generatePage = make("Menu_Generate", QStringLiteral("С&генерировать текст"),
                          QStringLiteral("Сгенерировать текст"), QKeySequence(Qt::CTRL | Qt::Key_G),
                          QStringLiteral(":/toolbar/generate-page.svg"));
    m_savePage =
        make("Menu_Save", QStringLiteral("&Сохранить"), QStringLiteral("Сохранить страницу"),
             QKeySequence::Save, QStringLiteral(":/toolbar/save-page.svg"));
    m_saveAllPages = make("N4", QStringLiteral("Сохранить &все"), QString(),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_regenerateAllPages = make("RegenerateAllPages", QStringLiteral("П&ересоздать все страницы"));
    m_publishWalk = make("Menu_Publish", QStringLiteral("Оп&убликовать прогулку…"));
    m_previewPage = make("Menu_View_E_", QStringLiteral("Предварительный &просмотр"),
                         QStringLiteral("Предварительный просмотр"), QKeySequence(Qt::Key_F9),
                         QStringLiteral(":/toolbar/preview-page.svg"));
    // Not the standard Quit key: some platforms' themes leave it empty.
    m_exit =
        make("Menu_Exit", QStringLiteral("В&ыход"), QString(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    makeHistoryCommands();
    m_returnLink = make("Menu_ReturnLink", QStringLiteral("О&братная ссылка"), QString(),
                        QKeySequence(Qt::CTRL | Qt::Key_R));
    m_markWalkStart = make("Menu_WalkStart", QStringLiteral("&Начать прогулку с этой фотографии"));
    m_suggestLinks = make("Menu_SuggestLinks", QStringLiteral("Пред&ложить связи…"),
                          QStringLiteral("Предложить связи по времени съёмки, GPS и компасу"),
                          QKeySequence(), QStringLiteral(":/suggest/suggest-links.svg"));

    m_showPhotos = make("Menu_View_Photos", QStringLiteral("&Фотографии"),
                        QStringLiteral("Показать фотографии"), QKeySequence(),
                        QStringLiteral(":/toolbar/show-photos.svg"));
    m_showWalkCheck = make("Menu_View_WalkCheck", QStringLiteral("&Проверка прогулки"),
                           QStringLiteral("Проверка прогулки"), QKeySequence(),
                           QStringLiteral(":/walk/check-walk.svg"));
    m_showWalkMap = make("Menu_View_WalkMap", QStringLiteral("&Схема прогулки"),
                         QStringLiteral("Схема прогулки"), QKeySequence(),
                         QStringLiteral(":/walk/walk-map.svg"));
    m_saveWalkMap = make("Menu_SaveWalkMap", QStringLiteral("Сохранить с&хему…"));
    // The views of the lower pane that only the tool bar offers.
    m_showNavigatorCode = make(nullptr, QStringLiteral("Показать код навигатора"),
                               QStringLiteral("Показать код навигатора"), QKeySequence(),
                               QStringLiteral(":/toolbar/show-navigator.svg"));
    m_showHeadTemplate =
        make(nullptr, QStringLiteral("Показать заголовок"), QStringLiteral("Показать заголовок"),
             QKeySequence(), QStringLiteral(":/toolbar/show-head.svg"));
    m_showTailTemplate =
        make(nullptr, QStringLiteral("Показать окончание"), QStringLiteral("Показать окончание"),
             QKeySequence(), QStringLiteral(":/toolbar/show-tail.svg"));
    m_showPageText = make(nullptr, QStringLiteral("Показать сгенерированный текст"),
                          QStringLiteral("Показать сгенерированный текст"), QKeySequence(),
                          QStringLiteral(":/toolbar/show-page.svg"));
    m_stretchVertical = make(nullptr, QStringLiteral("Растянуть ссылку по вертикали"),
                             QStringLiteral("Растянуть ссылку по вертикали"), QKeySequence(),
                             QStringLiteral(":/toolbar/stretch-vertical.svg"));
    m_stretchHorizontal = make(nullptr, QStringLiteral("Растянуть ссылку по горизонтали"),
                               QStringLiteral("Растянуть ссылку по горизонтали"), QKeySequence(),
                               QStringLiteral(":/toolbar/stretch-horizontal.svg"));
    // Shown pressed while on; the record, not the click, decides the state (updateStates).
    for (QAction *stretch : {m_stretchVertical, m_stretchHorizontal})
        stretch->setCheckable(true);

    m_openSettings = make("N5", QStringLiteral("&Настройка"));
    m_openAbout = make("N6", QStringLiteral("&?"));

    // Whatever the document does changes what can act on it.
    for (const auto changed : {&WalkDocument::currentPhotoChanged, &WalkDocument::recordChanged,
                               &WalkDocument::pageSaved})
        connect(&m_document, changed, this, &WindowActions::updateStates);
    connect(&m_document, &WalkDocument::workReset, this, &WindowActions::updateStates);
    connect(&m_document.history(), &QUndoStack::indexChanged, this, &WindowActions::updateStates);
    connect(&m_document, &WalkDocument::historyResumed, this, &WindowActions::updateStates);
    updateStates();
}

QAction *WindowActions::make(const char *name, const QString &caption, const QString &hint,
                             const QKeySequence &key, const QString &picture) {
    auto *action = new QAction(caption, &m_window);
    if (name)
        action->setObjectName(QLatin1String(name));
    action->setShortcut(key);
    if (!hint.isEmpty())
        action->setToolTip(WidgetBuilder::toolTipWithKey(hint, key));
    if (!picture.isEmpty())
        action->setIcon(QIcon(picture));
    return action;
}

void WindowActions::makeHistoryCommands() {
    QUndoStack *history = &m_document.history();
    // The items name the step they act on: "Отменить: ссылка Вправо".
    const auto make = [this, history](const char *name, const QString &caption,
                                      const QList<QKeySequence> &keys, const QString &picture,
                                      void (QUndoStack::*act)(),
                                      void (QUndoStack::*textChanged)(const QString &),
                                      void (QUndoStack::*canChanged)(bool)) {
        QAction *action = this->make(name, caption, QString(), QKeySequence(), picture);
        action->setShortcuts(keys);
        action->setEnabled(false);
        const auto describe = [action, caption](const QString &step) {
            action->setText(step.isEmpty() ? caption : caption + QStringLiteral(": ") + step);
            action->setToolTip(WidgetBuilder::toolTipWithKey(
                action->text().remove(QLatin1Char('&')), action->shortcut()));
        };
        describe(QString());
        connect(action, &QAction::triggered, history, act);
        connect(history, canChanged, this, &WindowActions::updateStates);
        connect(history, textChanged, action, describe);
        return action;
    };
    m_undo = make("Menu_Undo", QStringLiteral("&Отменить"), {QKeySequence::Undo},
                  QStringLiteral(":/toolbar/undo.svg"), &QUndoStack::undo,
                  &QUndoStack::undoTextChanged, &QUndoStack::canUndoChanged);
    m_redo =
        make("Menu_Redo", QStringLiteral("&Повторить"),
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
             QStringLiteral(":/toolbar/redo.svg"), &QUndoStack::redo, &QUndoStack::redoTextChanged,
             &QUndoStack::canRedoChanged);
}

void WindowActions::buildMenus(QMenuBar &bar, const QList<QAction *> &viewCommands) {
    bar.setObjectName(QStringLiteral("MainMenu1"));
    const auto separate = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QLatin1String(name));
    };

    QMenu *file = bar.addMenu(QStringLiteral("&Файл"));
    file->setObjectName(QStringLiteral("N1"));
    file->addActions({m_openPage, m_openPicture});
    m_recentFolders = file->addMenu(QStringLiteral("&Недавние папки"));
    m_recentFolders->setObjectName(QStringLiteral("RecentFolders"));
    file->addActions({m_loadPhotos, m_generatePage, m_savePage, m_saveAllPages,
                      m_regenerateAllPages, m_publishWalk});
    separate(file, "N3");
    file->addAction(m_previewPage);
    separate(file, "N2");
    file->addAction(m_exit);
    // Whether anything is unsaved changes with every keystroke in the page pane; the menu
    // asks when it opens.
    connect(file, &QMenu::aboutToShow, this, &WindowActions::updateStates);

    QMenu *edit = bar.addMenu(QStringLiteral("&Правка"));
    edit->setObjectName(QStringLiteral("Menu_Edit"));
    edit->addActions({m_undo, m_redo});
    edit->addSeparator();
    edit->addAction(m_returnLink);
    edit->addSeparator();
    edit->addAction(m_markWalkStart);
    edit->addSeparator();
    edit->addAction(m_suggestLinks);

    QMenu *view = bar.addMenu(QStringLiteral("&Вид"));
    view->setObjectName(QStringLiteral("Menu_View"));
    view->addActions({m_showPhotos, m_showWalkCheck, m_showWalkMap, m_saveWalkMap});
    // How the photo is shown above.
    view->addSeparator();
    view->addActions(viewCommands);

    bar.addAction(m_openSettings);
    bar.addAction(m_openAbout);
}

QToolBar *WindowActions::buildToolBar() {
    auto *bar = new QToolBar;
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    bar->setIconSize(QSize(16, 16));
    bar->setFixedHeight(27);
    const auto add = [bar](QAction *action, const char *name) {
        auto *button = new QToolButton;
        button->setObjectName(QLatin1String(name));
        WidgetBuilder::styleToolButton(button);
        button->setDefaultAction(action);
        bar->addWidget(button);
    };
    const auto gap = [bar](const char *name) {
        QWidget *gap = WidgetBuilder::panel(QLatin1String(name));
        gap->setFixedWidth(8);
        bar->addWidget(gap);
    };
    add(m_loadPhotos, "button_CreateFotoBlock");
    add(m_generatePage, "button_GenerationKod");
    add(m_savePage, "button_Save");
    gap("ToolButton5");
    add(m_undo, "button_Undo");
    add(m_redo, "button_Redo");
    gap("ToolButtonUndo");
    add(m_previewPage, "button_ViewE");
    gap("ToolButton6");
    add(m_showPhotos, "button_ViewFotoBlock");
    add(m_showNavigatorCode, "button_KodNavigator");
    add(m_showHeadTemplate, "button_KodTop");
    add(m_showTailTemplate, "button_KodDown");
    add(m_showPageText, "button_Kod");
    gap("ToolButton12");
    add(m_stretchVertical, "SpeedButton2");
    add(m_stretchHorizontal, "SpeedButton1");
    add(m_showWalkCheck, "button_WalkCheck");
    add(m_showWalkMap, "button_WalkMap");
    add(m_suggestLinks, "button_SuggestLinks");
    return bar;
}

void WindowActions::setPhotoViewCovered(bool covered) {
    m_photoViewCovered = covered;
    updateStates();
}

void WindowActions::updateStates() {
    const bool open = m_document.hasOpenPhoto();
    for (QAction *onOpenPhoto :
         {m_generatePage, m_savePage, m_showPageText, m_stretchVertical, m_stretchHorizontal})
        onOpenPhoto->setEnabled(open);
    // The stretch toggles show the current record, also one of no photo.
    const PhotoRecord *record =
        m_document.hasCurrentRecord() ? &m_document.record(m_document.currentPhoto()) : nullptr;
    m_previewPage->setEnabled(open && record && isOn(record->HasPage));
    m_stretchVertical->setChecked(record && isOn(record->StretchV));
    m_stretchHorizontal->setChecked(record && isOn(record->StretchH));
    m_saveAllPages->setEnabled(m_document.hasUnsavedWork());
    m_showPhotos->setEnabled(m_photoViewCovered);
    // While a new listing scans, the table is empty and the steps kept have no photos yet.
    const bool listed = !m_document.isKeepingHistory();
    m_undo->setEnabled(listed && m_document.history().canUndo());
    m_redo->setEnabled(listed && m_document.history().canRedo());
}

} // namespace pelorin
