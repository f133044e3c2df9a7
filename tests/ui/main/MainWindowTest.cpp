// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainWindow.h"
#include "BrowserPanel.h"
#include "DirectionCellWidget.h"
#include "FolderBrowserWidget.h"
#include "FolderLoader.h"
#include "LinkAreaShape.h"
#include "LowerPaneWidget.h"
#include "ModalDialogCloser.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "PreviewPaneWidget.h"
#include "TestPhotos.h"
#include "WorkReload.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

QStringList paneLines(const QPlainTextEdit *pane) {
    return pane->toPlainText().split(QLatin1Char('\n'));
}

QToolButton *toolButton(const MainWindow &window, const QString &name) {
    auto *button = window.findChild<QToolButton *>(name);
    if (!button)
        qFatal("no tool button %s", qPrintable(name));
    return button;
}

// Runs a tool button's command as its handler would, whether or not the window's state lets
// the button be pressed now.
void runCommand(QToolButton *button) {
    button->defaultAction()->setEnabled(true);
    button->defaultAction()->trigger();
}

QAction *menuItem(const MainWindow &window, const QString &name) {
    auto *item = window.findChild<QAction *>(name);
    if (!item)
        qFatal("no menu item %s", qPrintable(name));
    return item;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUpState();
    void toolBar_data();
    void toolBar();
    void menuCaptions();
    void titleBoxIsLabelled();
    void arrangesPanels_data();
    void arrangesPanels();
    void switchesViews_data();
    void switchesViews();
    void pagePaneShowsCurrentPhotosPage();
    void generateDoesNothingWithoutCurrentPhoto();
    void navigatorCodeFollowsPreviewSize();
    void viewFotoBlockShowsOrHidesLinkAreas();
    void openCommandsMoveFolderBrowser_data();
    void openCommandsMoveFolderBrowser();
    void cancelledOpenChangesNothing();
    void startsInGivenFolder();
    void reportsMissingStartFolder();
    void exitClosesWindow();
    void settingsDialogDrivesLinkAreasAndCommentBox();
    void settingsDialogOpensWithoutCurrentPhoto();
    void aboutDialogDoesNotStampAgain();

private:
    // A started window, shown, with the panels laid out.
    std::unique_ptr<MainWindow> startedWindow() {
        std::unique_ptr<MainWindow> window = MainWindow::startUp(QString());
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return window;
    }
};

void MainWindowTest::startUpState() {
    const auto window = startedWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Pelorin"));
    QCOMPARE(window->objectName(), QStringLiteral("TForm1"));
    // 683 by 502 outside, less the frame and the caption.
    QCOMPARE(window->size(), QSize(675, 475));

    QCOMPARE(paneLines(window->headTemplatePane()),
             QStringList({
                 "<HTML>",
                 "<HEAD>",
                 "<TITLE>Pelorin</TITLE>",
                 "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\">",
                 "</HEAD>",
                 "<BODY BGCOLOR=#FFFFFF LEFTMARGIN=0 TOPMARGIN=0 MARGINWIDTH=0 MARGINHEIGHT=0>",
                 "<!-- PELORIN Вирта -->",
                 "<!-- Версия 1.1 Орвена 2006 г. -->",
             }));
    QCOMPARE(paneLines(window->tailTemplatePane()), QStringList({"</BODY>", "</HTML>"}));
    QVERIFY(window->pagePane()->toPlainText().isEmpty());
    QVERIFY(window->navigatorPane()->toPlainText().isEmpty());

    const PhotoTable &table = window->document().table();
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.at(0), PhotoRecord::blank());
    QCOMPARE(window->document().currentPhoto(), 0);

    // The photo block is what the lower pane shows; no link area is shown yet.
    QVERIFY(window->photoBlock()->isVisible());
    for (const QPlainTextEdit *pane : {window->headTemplatePane(), window->tailTemplatePane(),
                                       window->pagePane(), window->navigatorPane()})
        QVERIFY(!pane->isVisible());
    for (int d = 0; d < DirectionCount; ++d) {
        QVERIFY(!window->areaShape(d)->isVisible());
        QVERIFY(window->hrefCell(d)->picture().isNull());
    }
    QVERIFY(!window->commentBox()->isEnabled());
    QCOMPARE(window->commentBox()->text(), QStringLiteral("На этом снимке..."));
    QVERIFY(!window->browserPanel()->isVisible());
    QVERIFY(window->findChild<QStatusBar *>(QStringLiteral("StatusBar1")));

    // The text panes take typing.
    QTest::mouseClick(toolButton(*window, QStringLiteral("button_KodTop")), Qt::LeftButton);
    window->headTemplatePane()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->headTemplatePane(), QStringLiteral("<!-- mine -->"));
    QVERIFY(window->headTemplatePane()->toPlainText().endsWith(QStringLiteral("<!-- mine -->")));
}

void MainWindowTest::toolBar_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<bool>("enabled");
    // A command with a shortcut names it.
    QTest::newRow("load") << "button_CreateFotoBlock"
                          << "Загрузить фотографии (F5)" << true;
    QTest::newRow("generate") << "button_GenerationKod"
                              << "Сгенерировать текст (Ctrl+G)" << false;
    QTest::newRow("save") << "button_Save"
                          << "Сохранить страницу (Ctrl+S)" << false;
    QTest::newRow("preview") << "button_ViewE"
                             << "Предварительный просмотр (F9)" << false;
    // Enabled only while another view hides the photo block.
    QTest::newRow("photos") << "button_ViewFotoBlock"
                            << "Показать фотографии" << false;
    QTest::newRow("navigator") << "button_KodNavigator"
                               << "Показать код навигатора" << true;
    QTest::newRow("head") << "button_KodTop"
                          << "Показать заголовок" << true;
    QTest::newRow("tail") << "button_KodDown"
                          << "Показать окончание" << true;
    QTest::newRow("page") << "button_Kod"
                          << "Показать сгенерированный текст" << false;
    QTest::newRow("stretch v") << "SpeedButton2"
                               << "Растянуть ссылку по вертикали" << false;
    QTest::newRow("stretch h") << "SpeedButton1"
                               << "Растянуть ссылку по горизонтали" << false;
}

void MainWindowTest::toolBar() {
    QFETCH(QString, name);
    QFETCH(QString, hint);
    QFETCH(bool, enabled);
    const auto window = startedWindow();
    QToolButton *button = toolButton(*window, name);
    QCOMPARE(button->toolTip(), hint);
    QCOMPARE(button->isEnabled(), enabled);
    QVERIFY(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);

    // The picture comes from the resource and draws something.
    const QImage picture = button->icon().pixmap(16, 16).toImage();
    QVERIFY(!picture.isNull());
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0;
    QVERIFY2(drawn > 20, qPrintable(name));
}

// The box above the link grid holds the chosen link's name: a label says so, beside it.
void MainWindowTest::titleBoxIsLabelled() {
    const auto window = startedWindow();
    auto *label = window->findChild<QLabel *>(QStringLiteral("TitleLabel"));
    QVERIFY(label);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Ссылка:"));
    QCOMPARE(label->buddy(), window->titleBox());
    QCOMPARE(label->parentWidget(), window->titleBox()->parentWidget());
    QVERIFY(label->geometry().right() < window->titleBox()->geometry().left());
    QVERIFY(label->width() >= label->sizeHint().width());
    QVERIFY(window->titleBox()->geometry().right() < window->titleBox()->parentWidget()->width());
    QVERIFY(window->titleBox()->width() > label->width());
}

void MainWindowTest::menuCaptions() {
    const auto window = startedWindow();
    QStringList bar;
    for (const QAction *action : window->menuBar()->actions())
        bar << action->text();
    QCOMPARE(bar, QStringList({"&Файл", "&Правка", "&Вид", "&Настройка", "&?"}));

    const auto *file = window->findChild<QMenu *>(QStringLiteral("N1"));
    QVERIFY(file);
    QStringList items;
    for (const QAction *action : file->actions())
        items << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(items,
             QStringList({"&Открыть страницу", "Открыть &фотографию", "&Недавние папки",
                          "&Загрузить фотографии", "С&генерировать текст", "&Сохранить",
                          "Сохранить &все", "П&ересоздать все страницы", "Оп&убликовать прогулку…",
                          "-", "Предварительный &просмотр", "-", "В&ыход"}));
    QCOMPARE(file->actions().at(0)->objectName(), QStringLiteral("Menu_Open_HTM"));
    QCOMPARE(file->actions().at(3)->objectName(), QStringLiteral("Menu_Load"));
    QCOMPARE(file->actions().at(4)->objectName(), QStringLiteral("Menu_Generate"));
    QCOMPARE(file->actions().at(8)->objectName(), QStringLiteral("Menu_Publish"));
    QCOMPARE(file->actions().at(12)->objectName(), QStringLiteral("Menu_Exit"));
}

void MainWindowTest::arrangesPanels_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QPoint>("frame");
    QTest::addColumn<QSize>("frameSize");

    // Panel11 162 by 161, Panel3 162 by 210, the frame 162 by 123 centred (the odd pixel
    // below).
    QTest::newRow("start") << "" << QSize(53, 52) << QPoint(0, 44) << QSize(162, 123);
    // Splitter2 40 to the left: Panel3 121 wide, Panel4 about 202; the frame fitted to it.
    QTest::newRow("Splitter2") << "Splitter2" << QSize(66, 52) << QPoint(0, 59) << QSize(121, 92);
    // Splitter3 40 to the left: Panel4 about 122 wide, Panel3 unchanged.
    QTest::newRow("Splitter3") << "Splitter3" << QSize(39, 52) << QPoint(0, 44) << QSize(162, 123);
    // Splitter1 32 down: the band 242 high, Panel11 193.
    QTest::newRow("Splitter1") << "Splitter1" << QSize(53, 63) << QPoint(0, 60) << QSize(162, 123);
    QTest::newRow("resize") << "resize" << QSize(53, 52) << QPoint(45, 44) << QSize(162, 123);
}

void MainWindowTest::arrangesPanels() {
    QFETCH(QString, change);
    QFETCH(QSize, cell);
    QFETCH(QPoint, frame);
    QFETCH(QSize, frameSize);
    const auto window = startedWindow();

    if (change == QLatin1String("resize")) {
        window->resize(window->size() + QSize(90, 60));
        QTRY_COMPARE(window->previewFrame()->pos(), frame);
    } else if (!change.isEmpty()) {
        auto *handle = window->findChild<QSplitterHandle *>(change);
        QVERIFY(handle);
        const QPoint grip = handle->rect().center();
        const QPoint moved =
            grip + (handle->orientation() == Qt::Horizontal ? QPoint(-40, 0) : QPoint(0, 32));
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, moved);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, moved);
    }

    for (int d = 0; d < DirectionCount; ++d) {
        const QRect expected(QPoint((d % 3) * cell.width(), (d / 3) * cell.height()), cell);
        QCOMPARE(window->cellPanel(d)->geometry(), expected);
        // The cell image fills its panel inside the 1-pixel bevel.
        QCOMPARE(window->hrefCell(d)->size(), cell - QSize(2, 2));
    }
    QCOMPARE(window->previewFrame()->pos(), frame);
    QCOMPARE(window->previewFrame()->size(), frameSize);
}

void MainWindowTest::switchesViews_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("shown"); // the text pane shown, empty for the photo block

    QTest::newRow("head") << QStringList{"button_KodTop"} << "Memo1";
    QTest::newRow("head then tail") << QStringList{"button_KodTop", "button_KodDown"} << "Memo2";
    QTest::newRow("tail then head") << QStringList{"button_KodDown", "button_KodTop"} << "Memo1";
    QTest::newRow("head then photos") << QStringList{"button_KodTop", "button_ViewFotoBlock"} << "";
    QTest::newRow("tail then photos")
        << QStringList{"button_KodDown", "button_ViewFotoBlock"} << "";
    QTest::newRow("navigator") << QStringList{"button_KodTop", "button_KodNavigator"} << "Memo4";
    QTest::newRow("page") << QStringList{"button_KodNavigator", "button_Kod"} << "Memo3";
    QTest::newRow("page then head") << QStringList{"button_Kod", "button_KodTop"} << "Memo1";
    QTest::newRow("page then photos") << QStringList{"button_Kod", "button_ViewFotoBlock"} << "";
}

void MainWindowTest::switchesViews() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, shown);
    const auto window = startedWindow();
    // The buttons' commands, whether or not the button can be pressed without an open
    // photo (commandsFollowTheWindowsState tests that).
    for (const QString &name : clicks)
        runCommand(toolButton(*window, name));

    const QList<QPlainTextEdit *> panes = {window->headTemplatePane(), window->tailTemplatePane(),
                                           window->pagePane(), window->navigatorPane()};
    for (QPlainTextEdit *pane : panes)
        QCOMPARE(pane->isVisible(), pane->objectName() == shown);
    // One view at a time fills the lower pane: the text pane shown, else the photo block.
    QCOMPARE(window->photoBlock()->isVisible(), shown.isEmpty());
    const QWidget *front = window->findChild<QWidget *>(QStringLiteral("Panel2"));
    QVERIFY(front);
    QCOMPARE(window->lowerPane()->currentWidget()->objectName(),
             shown.isEmpty() ? QStringLiteral("ScrollBox1") : shown);
    QCOMPARE(window->lowerPane()->currentWidget()->geometry(), front->rect());
}

void MainWindowTest::pagePaneShowsCurrentPhotosPage() {
    const auto window = startedWindow();
    reloadWork(window->document(), [](PhotoTable &table) {
        PhotoRecord &record = table.at(0);
        record.PhotoFile = QStringLiteral("walk.jpg");
        record.LinkOn[Forward] = QStringLiteral("1");
        record.LinkPage[Forward] = QStringLiteral("next.htm");
    });
    // An edited template is used as it stands.
    window->tailTemplatePane()->setPlainText(QStringLiteral("<!-- end -->\n</BODY>\n</HTML>"));
    window->pagePane()->setPlainText(QStringLiteral("old text"));
    // The command of the button, which only an open photo enables.
    QToolButton *showPage = toolButton(*window, QStringLiteral("button_Kod"));
    runCommand(showPage);

    const QStringList page = paneLines(window->pagePane());
    QCOMPARE(page.mid(0, 8), paneLines(window->headTemplatePane()));
    QCOMPARE(page.mid(page.size() - 3), QStringList({"<!-- end -->", "</BODY>", "</HTML>"}));
    // The preview image is 158 by 119 at start: the page image is 2 pixels larger, and the
    // area of the forward link is the middle cell of that size.
    QVERIFY(page.contains(QStringLiteral("<IMG SRC='walk.jpg' WIDTH='160' HEIGHT='121' BORDER=0 "
                                         "ALT='' USEMAP='#walk_Map'>")));
    QVERIFY(page.contains(
        QStringLiteral("<AREA SHAPE='rect' ALT='Вперёд' COORDS='54,41,106,80' HREF='next.htm'>")));
    QCOMPARE(page.count(QStringLiteral("old text")), 0);

    // Without a current photo the page pane is emptied and still shown.
    window->document().setCurrentPhoto(-1);
    QTest::mouseClick(toolButton(*window, QStringLiteral("button_KodTop")), Qt::LeftButton);
    runCommand(showPage);
    QVERIFY(window->pagePane()->toPlainText().isEmpty());
    QVERIFY(window->pagePane()->isVisible());
}

void MainWindowTest::generateDoesNothingWithoutCurrentPhoto() {
    const auto window = startedWindow();
    QToolButton *generate = toolButton(*window, QStringLiteral("button_GenerationKod"));

    // The window has no photo of a folder open: the command is enabled by hand each time.
    window->document().setCurrentPhoto(-1);
    generate->defaultAction()->setEnabled(true);
    window->pagePane()->setPlainText(QStringLiteral("typed by hand"));
    QTest::mouseClick(generate, Qt::LeftButton);
    QCOMPARE(window->pagePane()->toPlainText(), QStringLiteral("typed by hand"));

    window->document().setCurrentPhoto(0);
    generate->defaultAction()->setEnabled(true);
    QTest::mouseClick(generate, Qt::LeftButton);
    QCOMPARE(paneLines(window->pagePane()).first(), QStringLiteral("<HTML>"));
    // Generating changes no view.
    QVERIFY(!window->pagePane()->isVisible());
}

void MainWindowTest::navigatorCodeFollowsPreviewSize() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), QStringLiteral("a.jpg"), QSize(640, 480));
    writePhoto(folder.path(), QStringLiteral("b.jpg"), QSize(64, 48));
    const auto window = MainWindow::startUp(folder.path());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QToolButton *navigator = toolButton(*window, QStringLiteral("button_KodNavigator"));
    const auto navigatorCode = [&] {
        QTest::mouseClick(navigator, Qt::LeftButton);
        return paneLines(window->navigatorPane());
    };

    // No photo opened yet: the empty preview, 158 by 119.
    const QStringList empty = navigatorCode();
    QCOMPARE(empty.size(), 43);
    QVERIFY(empty.at(2).endsWith(QStringLiteral("width='160'>")));
    QVERIFY(empty.at(12).contains(QStringLiteral("height='121' width='160'")));

    // The photo shown is 640 by 480: its picture 636 by 476, cells of 212 by 158.
    window->photoSelector()->openPhoto(0);
    QVERIFY(window->document().setLink(0, Forward, 1));
    const QStringList first = navigatorCode();
    QVERIFY(first.at(2).endsWith(QStringLiteral("width='638'>")));
    QVERIFY(first.at(12).contains(QStringLiteral("height='478' width='638'")));
    // Whatever size the window and the preview are shown at, the code, the area and the
    // page stay those of the photo.
    for (const QSize size : {QSize(1200, 900), QSize(500, 380), QSize(675, 475)}) {
        window->resize(size);
        QCoreApplication::processEvents();
        window->previewPane()->zoomIn();
        QCOMPARE(navigatorCode(), first);
        QCOMPARE(window->areaShape(Forward)->area(), QRect(214, 160, 212, 158));
        QVERIFY(window->document().generatePage(0).contains(
            QStringLiteral("<AREA SHAPE='rect' ALT='Вперёд' COORDS='214,160,426,318' "
                           "HREF='b.htm'>")));
    }

    // The preview keeps the size of the photo shown last.
    window->document().setCurrentPhoto(-1);
    QCOMPARE(navigatorCode(), first);
}

void MainWindowTest::viewFotoBlockShowsOrHidesLinkAreas() {
    // A photo with a page of its own.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), QStringLiteral("a.jpg"), QSize(64, 48));
    QFile page(folder.filePath(QStringLiteral("a.htm")));
    QVERIFY(page.open(QIODevice::WriteOnly));
    QVERIFY(page.write("<HTML></HTML>\r\n") > 0);
    page.close();
    const auto window = MainWindow::startUp(folder.path());
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    reloadWork(window->document(),
               [](PhotoTable &table) { table.at(0).LinkOn[Up] = QStringLiteral("1"); });
    window->photoSelector()->openPhoto(0);
    QToolButton *photos = toolButton(*window, QStringLiteral("button_ViewFotoBlock"));
    QToolButton *preview = toolButton(*window, QStringLiteral("button_ViewE"));

    // Enabled only while another view shows.
    QVERIFY(!photos->isEnabled());
    QTest::mouseClick(toolButton(*window, QStringLiteral("button_KodTop")), Qt::LeftButton);
    QVERIFY(photos->isEnabled());
    window->areaShape(Up)->hide();
    QTest::mouseClick(photos, Qt::LeftButton);
    QVERIFY(!photos->isEnabled());
    QVERIFY(window->photoBlock()->isVisible());
    QVERIFY(window->areaShape(Up)->isVisible());
    QVERIFY(!window->areaShape(Down)->isVisible());
    QVERIFY(preview->isEnabled());
    // The area lies above the preview image.
    const QObjectList stack = window->previewFrame()->children();
    QVERIFY(stack.indexOf(window->areaShape(Up)) > stack.indexOf(window->previewImage()));

    // With no photo current the preview has nothing to show.
    window->document().setCurrentPhoto(-1);
    QVERIFY(!preview->isEnabled());
    QTest::mouseClick(toolButton(*window, QStringLiteral("button_KodTop")), Qt::LeftButton);
    QTest::mouseClick(photos, Qt::LeftButton);
    QVERIFY(!window->areaShape(Up)->isVisible());
    QVERIFY(window->previewImage()->isVisible());
}

void MainWindowTest::openCommandsMoveFolderBrowser_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    QTest::newRow("page") << "Menu_Open_HTM"
                          << "walk.htm";
    QTest::newRow("photo") << "Menu_Open_JPG"
                           << "walk.jpg";
    QTest::newRow("photo, long extension") << "Menu_Open_JPG"
                                           << "walk.jpeg";
}

void MainWindowTest::openCommandsMoveFolderBrowser() {
    QFETCH(QString, command);
    QFETCH(QString, file);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), file, QSize(64, 48));
    const auto window = startedWindow();
    QSignalSpy loads(window->folderLoader(), &FolderLoader::finished);

    // The user enters the file's path in the dialog and presses Enter.
    const auto choose = [&](QWidget *dialog) {
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Set rather than typed: the completer's popup would take the Enter key.
        name->setText(folder.filePath(file));
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
    };
    {
        ModalDialogCloser closer(choose);
        menuItem(*window, command)->trigger();
        QVERIFY(closer.sawDialog());
    }
    QCOMPARE(loads.size(), 1);
    QCOMPARE(window->workFolder(), folder.path());
    // The browser shows the folder loaded, and its volume in the drive box.
    QCOMPARE(window->folderBrowser()->shownFolder(), folder.path());
    QCOMPARE(window->folderBrowser()->photoFiles() + window->folderBrowser()->pageFiles(),
             QStringList{file});
    const auto *drives = window->findChild<QComboBox *>(QStringLiteral("DriveComboBox1"));
    QVERIFY(drives);
    QCOMPARE(drives->currentData().toString(), QStorageInfo(folder.path()).rootPath());

    // The same folder again is loaded again.
    {
        ModalDialogCloser closer(choose);
        menuItem(*window, command)->trigger();
    }
    QCOMPARE(loads.size(), 2);
}

void MainWindowTest::cancelledOpenChangesNothing() {
    const auto window = startedWindow();
    const QString before = window->folderBrowser()->shownFolder();
    QSignalSpy loads(window->folderLoader(), &FolderLoader::finished);
    for (const char *command : {"Menu_Open_HTM", "Menu_Open_JPG"}) {
        ModalDialogCloser closer(
            [](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
        menuItem(*window, QLatin1String(command))->trigger();
        QVERIFY(closer.sawDialog());
    }
    QCOMPARE(loads.size(), 0);
    QCOMPARE(window->folderBrowser()->shownFolder(), before);
    QVERIFY(window->workFolder().isEmpty());
}

void MainWindowTest::startsInGivenFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), QStringLiteral("a.jpg"), QSize(64, 48));
    const auto window = MainWindow::startUp(folder.path());
    QCOMPARE(window->folderBrowser()->shownFolder(), folder.path());
    QCOMPARE(window->folderBrowser()->photoFiles(), QStringList{"a.jpg"});
    // The folder given is loaded once at start-up; no photo is open yet.
    QCOMPARE(window->document().table().count(), 1);
    QCOMPARE(window->document().table().at(0).PhotoFile, QStringLiteral("a.jpg"));
    QCOMPARE(window->photoBlock()->count(), 1);
    QCOMPARE(window->document().currentPhoto(), -1);
}

void MainWindowTest::reportsMissingStartFolder() {
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QString missing = parent.filePath(QStringLiteral("gone"));
    QString shown;
    ModalDialogCloser closer([&shown](QWidget *dialog) {
        auto *box = qobject_cast<QMessageBox *>(dialog);
        QVERIFY(box);
        shown = box->text();
    });
    const auto window = MainWindow::startUp(missing);
    QVERIFY(closer.sawDialog());
    QVERIFY2(shown.contains(missing), qPrintable(shown));
    // Start-up goes on in the working directory.
    QCOMPARE(window->folderBrowser()->shownFolder(), QDir::currentPath());
    QCOMPARE(window->document().table().count(), 1);
}

void MainWindowTest::exitClosesWindow() {
    const auto window = startedWindow();
    menuItem(*window, QStringLiteral("Menu_Exit"))->trigger();
    QVERIFY(!window->isVisible());
}

void MainWindowTest::settingsDialogDrivesLinkAreasAndCommentBox() {
    const auto window = startedWindow();
    ModalDialogCloser closer([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("TForm2"));
        auto *invert = dialog->findChild<QWidget *>(QStringLiteral("CheckBox4"));
        auto *useScript = dialog->findChild<QWidget *>(QStringLiteral("CheckBox3"));
        auto *comment = dialog->findChild<QWidget *>(QStringLiteral("CheckBox1"));
        auto *colours = dialog->findChild<QWidget *>(QStringLiteral("CColorGrid1"));
        QVERIFY(invert && useScript && comment && colours);
        QTest::mouseClick(invert, Qt::LeftButton, {}, QPoint(5, invert->height() / 2));
        QTest::mouseClick(useScript, Qt::LeftButton, {}, QPoint(5, useScript->height() / 2));
        QTest::mouseClick(comment, Qt::LeftButton, {}, QPoint(5, comment->height() / 2));
        QTest::keyClick(colours, Qt::Key_End);
    });
    menuItem(*window, QStringLiteral("N5"))->trigger();
    QVERIFY(closer.sawDialog());

    for (int d = 0; d < DirectionCount; ++d) {
        QVERIFY(window->areaShape(d)->isInverted());
        QCOMPARE(window->areaShape(d)->penColor(), QColor(Qt::white));
    }
    QVERIFY(window->commentBox()->isEnabled());
}

void MainWindowTest::settingsDialogOpensWithoutCurrentPhoto() {
    const auto window = startedWindow();
    window->document().setCurrentPhoto(-1);
    // The window-wide settings can be changed; the photo options cannot.
    bool optionsDisabled = false;
    ModalDialogCloser closer([&optionsDisabled](QWidget *dialog) {
        optionsDisabled = !dialog->findChild<QWidget *>(QStringLiteral("CheckBox3"))->isEnabled();
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit2"))->setText(QStringLiteral("nav"));
        QTest::mouseClick(dialog->findChild<QWidget *>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    menuItem(*window, QStringLiteral("N5"))->trigger();
    QVERIFY(closer.sawDialog());
    QVERIFY(optionsDisabled);
    QCOMPARE(window->document().table().settings().NavLayerId, QStringLiteral("nav"));
}

void MainWindowTest::aboutDialogDoesNotStampAgain() {
    const auto window = startedWindow();
    const QString head = window->headTemplatePane()->toPlainText();
    for (int i = 0; i < 3; ++i) {
        ModalDialogCloser closer;
        menuItem(*window, QStringLiteral("N6"))->trigger();
        QVERIFY(closer.sawDialog());
        QCOMPARE(closer.dialogName(), QStringLiteral("TForm3"));
    }
    QCOMPARE(window->headTemplatePane()->toPlainText(), head);
}

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
