// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSaver.h"
#include "WorkReload.h"

#include "Application.h"
#include "FilePermissionsEnforced.h"
#include "FileSizeLimit.h"

#include "BrowserPanel.h"
#include "DirectionCellWidget.h"
#include "FolderBrowserWidget.h"
#include "LinkAreaShape.h"
#include "LinkEditor.h"
#include "MainWindow.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "PreviewImageWidget.h"
#include "QtRussianTexts.h"
#include "SaveConflictQuestion.h"
#include "TestPhotos.h"
#include "TextFlag.h"
#include "WindowActions.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Sizes[i] belongs to the photo makePhotos writes under names[i], so a.jpg is 64 by 48, b.jpg 80
// by 60, c.jpg 40 by 30 and d.jpg 100 by 50; page tests below check image sizes that come from
// these.
const QSize Sizes[] = {{64, 48}, {80, 60}, {40, 30}, {100, 50}};

// A folder of four photos of different sizes, a.jpg to d.jpg, without pages.
void makePhotos(const QString &folder) {
    const char *names[] = {"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (int i = 0; i < 4; ++i)
        writePhoto(folder, QLatin1String(names[i]), Sizes[i]);
}

// Gives back a shown window on folder whose conflict question always answers Overwrite, so a page
// file put there beforehand never stops a save in these tests.
std::unique_ptr<MainWindow> openWindow(const QString &folder) {
    std::unique_ptr<MainWindow> window = MainWindow::startUp(folder);
    window->show();
    // These tests are about writing: a page the test put there by hand is replaced, as
    // when the user agrees to (FolderSharingTest asks).
    window->pageSaver()->conflictQuestion()->setAsk(
        [](const QString &) { return SaveConflictQuestion::Answer::Overwrite; });
    return window;
}

// Gives back an empty array when the file cannot be opened, so callers comparing two results must
// first make sure one of them is not empty.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A menu item as the user reaches it: the File menu opens first, and its items show then
// whether they can act.
QToolButton *saveButton(const MainWindow &window) {
    // Finds the tool button by its object name; it is null if no such child exists.
    return window.findChild<QToolButton *>(QStringLiteral("button_Save"));
}

// Emits aboutToShow on the menu named N1 before looking up the action by object name anywhere in
// the window, so the action's enabled state has been refreshed when the test reads or triggers it.
QAction *action(MainWindow &window, const char *name) {
    emit window.findChild<QMenu *>(QStringLiteral("N1"))->aboutToShow();
    return window.findChild<QAction *>(QLatin1String(name));
}

// Makes photo the current one as the user does, with a double click on its thumbnail.
void selectByThumbnail(MainWindow &window, int photo) {
    // Fails the running test unless the double click really made photo the current one.
    QTest::mouseDClick(window.photoBlock()->thumbnailWidget(photo), Qt::LeftButton);
    QCOMPARE(window.document().currentPhoto(), photo);
}

// Links photo from direction d to target as the link editor does.
void link(MainWindow &window, int photo, int d, int target) {
    // Edits the table through reloadWork instead of the link editor, so no undo step is made;
    // fields hold strings, with "1" meaning on.
    reloadWork(window.document(), [&](PhotoTable &table) {
        PhotoRecord &record = table.at(photo);
        record.LinkOn[d] = QStringLiteral("1");
        record.LinkPhoto[d] = QString::number(target);
        // The target's page name is stored, so a link to photo 0 later shows in a written page as
        // HREF='a.htm'.
        record.LinkPage[d] = pageFileName(table.at(target).PhotoFile);
        // Setting Modified to "1" is what makes save all and the close and folder questions treat
        // this record as unsaved work.
        record.Modified = QStringLiteral("1");
    });
}

// The golden page: photo b.jpg (80 by 60) linked Up to d, Left to a and Right to c, every
// option on, a Cyrillic comment with a character outside windows-1251, window settings
// changed. Its bytes were checked by hand and are kept in a file.
void makeGoldenWork(MainWindow &window) {
    // Three links on photo 1, each to a different photo, so the golden page holds three areas and
    // cells.
    link(window, 1, Right, 2);
    link(window, 1, Up, 3);
    link(window, 1, Left, 0);
    reloadWork(window.document(), [](PhotoTable &table) {
        PhotoRecord &record = table.at(1);
        record.PhotoComment = QStringLiteral("Ворота парка ✓");
        // Walks pointers to the six option members and turns each one on, rather than naming every
        // field twice.
        for (QString PhotoRecord::*option :
             {&PhotoRecord::StretchV, &PhotoRecord::StretchH, &PhotoRecord::InvertBorder,
              &PhotoRecord::UseScript, &PhotoRecord::ShowNavPanel, &PhotoRecord::ShowComment})
            record.*option = QStringLiteral("1");
        // Window settings belong to the table, not to one record, so they reach every page written
        // from it.
        WindowSettings &settings = table.settings();
        settings.FrameName = QStringLiteral("Walk");
        settings.NavLayerId = QStringLiteral("nav");
        settings.LinkPathPrefix = QStringLiteral("pages/");
    });
}

QByteArray goldenPage() {
    // QFINDTESTDATA looks for the file relative to the test's source and build folders.
    return fileBytes(QFINDTESTDATA("golden/b.htm"));
}

// Answers the save question with answer and counts how often it was asked.
struct ScriptedAnswer {
    QMessageBox::StandardButton answer;
    int asked = 0;
    // The lambda captures this, so the ScriptedAnswer must still exist whenever the saver calls
    // the hook; each call adds one to asked before returning the scripted answer.
    PageSaver::Ask hook() {
        return [this] {
            ++asked;
            return answer;
        };
    }
};

} // namespace

// QtTest runs the private slots in declaration order, and each slot with a _data twin runs once
// per row that twin adds; every test makes its own temporary folder and window, so no state passes
// between tests.
class PageSaverTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void savedPageIsTheGoldenPage();
    void saveKeepsThePhotoOpen();
    void saveAllKeepsThePhotoOpenAndNamesThePages();
    void unmodifiedPhotoWritesThePaneAsItIs();
    void typedPageTextIsWhatSaveWrites();
    void titleNamesTheFolderAndUnsavedWork();
    void failedSaveKeepsEverything_data();
    void failedSaveKeepsEverything();
    void saveAllListsEveryFailureInOneBox();
    void noCurrentPhotoSavesNothing();
    void saveAllGoesOverEveryRecordInOrder();
    void nothingToSaveBeforeAnyFolder();
    void closingAsksForTheLastPhotoAlone();
    void closing_data();
    void closing();
    void closingWithNothingModifiedAsksNothing();
    void failedSaveAtCloseKeepsTheWindowOpen();
    void questionBox();
    void folderChange_data();
    void folderChange();
    void workSurvivesSaveAndReload();
    void previewShowsTheSavedPageFile();
    void regenerateFromTheMenu();
};

void PageSaverTest::initTestCase() {
    // Installs the Russian texts once for the whole run; the expected messages, titles and button
    // captions below are all in Russian.
    QtRussianTexts::install();
}

void PageSaverTest::savedPageIsTheGoldenPage() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    makeGoldenWork(*window);
    // The window shows another photo: the page still gets photo 1's own size.
    selectByThumbnail(*window, 3);
    // The current photo is changed in the document only, after the thumbnail of photo 3 was
    // opened, so the page must take its size from record 1 and not from what is on screen.
    window->document().setCurrentPhoto(1);

    action(*window, "Menu_Save")->trigger();

    // Without this check a missing golden file would pass, because fileBytes gives an empty array
    // for both sides.
    QVERIFY(!goldenPage().isEmpty());
    // The comparison is byte for byte, so line ends, encoding and the order of every attribute
    // must match the stored page.
    QCOMPARE(fileBytes(dir.filePath("b.htm")), goldenPage());
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Сохранено: b.htm"));
}

void PageSaverTest::saveKeepsThePhotoOpen() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    reloadWork(window->document(), [](PhotoTable &table) {
        table.at(2).PhotoComment = QStringLiteral("Мост");
        table.at(2).ShowComment = QStringLiteral("1");
    });
    link(*window, 2, Left, 0);
    selectByThumbnail(*window, 2);
    // Brings the page pane forward in the lower pane, so the test can check afterwards that saving
    // does not hide it.
    window->lowerPane()->showView(window->pagePane());
    // The area geometry, the cell picture and the preview are taken before the click, so the
    // comparisons after it show that saving did not reload the photo.
    const QRect area = window->areaShape(Left)->geometry();
    const QImage cell = window->hrefCell(Left)->picture();
    const QImage preview = window->previewImage()->picture();
    QVERIFY(window->areaShape(Left)->isVisible());
    QVERIFY(!cell.isNull());
    QVERIFY(!preview.isNull());
    QVERIFY(saveButton(*window)->isEnabled());

    QTest::mouseClick(saveButton(*window), Qt::LeftButton);

    const PhotoRecord &record = window->document().record(2);
    QVERIFY(QFile::exists(dir.filePath("c.htm")));
    QVERIFY(window->folderBrowser()->pageFiles().contains("c.htm"));
    QVERIFY(window->photoBlock()->isMarkShown(2));
    QVERIFY(!window->photoBlock()->isMarkShown(1));
    QCOMPARE(record.Modified, QStringLiteral("0"));
    QCOMPARE(record.HasPage, QStringLiteral("1"));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Сохранено: c.htm"));
    // The photo is still open as it was: its cells, areas, preview, comment and the page
    // just written in the page pane, which is still shown.
    QCOMPARE(window->document().currentPhoto(), 2);
    QCOMPARE(window->hrefCell(Left)->picture(), cell);
    QCOMPARE(window->previewImage()->picture(), preview);
    QVERIFY(window->areaShape(Left)->isVisible());
    QCOMPARE(window->areaShape(Left)->geometry(), area);
    QCOMPARE(window->commentBox()->text(), QStringLiteral("Мост"));
    QVERIFY(window->commentBox()->isEnabled());
    QVERIFY(window->pagePane()->isVisible());
    // Both sides are split into lines, so the comparison does not depend on how the pane and the
    // file end their lines.
    QCOMPARE(PageTextFile::splitLines(window->pagePane()->toPlainText()),
             PageTextFile::readLines(dir.filePath("c.htm")));
    // The work goes on: the next link is made on the same photo, and the saved page can be
    // previewed at once.
    QVERIFY(saveButton(*window)->isEnabled());
    QVERIFY(action(*window, "Menu_View_E_")->isEnabled());
    // A second link on the same photo, to b.jpg, must reach the file on the next save, seen as
    // HREF='b.htm'.
    link(*window, 2, Right, 1);
    action(*window, "Menu_Save")->trigger();
    QVERIFY(fileBytes(dir.filePath("c.htm")).contains("HREF='b.htm'"));
    QCOMPARE(window->document().currentPhoto(), 2);
}

void PageSaverTest::saveAllKeepsThePhotoOpenAndNamesThePages() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    selectByThumbnail(*window, 1);
    // This link goes through the link editor on the current photo 1, while the one on the next
    // line goes straight into the table for photo 0; both records end up modified.
    window->linkEditor()->linkThumbnail(3, Up);
    link(*window, 0, Down, 1);
    const QImage cell = window->hrefCell(Up)->picture();
    QVERIFY(!cell.isNull());

    // N4 is the menu action that saves every modified page.
    action(*window, "N4")->trigger();

    // The names in the status message follow table order, a.htm before b.htm.
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Сохранено страниц: 2 (a.htm, b.htm)"));
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), QStringList({"a.htm", "b.htm"}));
    QCOMPARE(window->document().currentPhoto(), 1);
    QCOMPARE(window->hrefCell(Up)->picture(), cell);
    QVERIFY(window->areaShape(Up)->isVisible());
    QVERIFY(!window->previewImage()->picture().isNull());
    // A save all with no failures opens no message box.
    QVERIFY(window->findChildren<QMessageBox *>().isEmpty());
}

void PageSaverTest::unmodifiedPhotoWritesThePaneAsItIs() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    // A page pane never filled is not written empty: the page is generated first.
    window->document().setCurrentPhoto(3);
    // Photo 3 was never changed, and its pane was never filled, so savePage must generate the text
    // itself; d.jpg at 100 by 50 is expected as 98 by 48 in the IMG tag.
    QVERIFY(window->pageSaver()->savePage(3));
    const QByteArray generated = fileBytes(dir.filePath("d.htm"));
    // The DATA comment line ending in CR LF shows the written file uses CR LF line ends.
    QVERIFY2(generated.contains("<!-- DATA\r\n") &&
                 generated.contains("<IMG SRC='d.jpg' WIDTH='98' HEIGHT='48'"),
             generated.constData());
    QCOMPARE(window->document().table().at(3).HasPage, QStringLiteral("1"));
    QVERIFY(window->photoBlock()->isMarkShown(3));

    // Text typed into the pane of an unmodified photo is written as it stands.
    window->document().setCurrentPhoto(0);
    // The pane text uses a bare newline and has none at the end; the expected bytes end each line,
    // the last one included, with CR LF.
    window->pagePane()->setPlainText(QStringLiteral("<P>Ёж</P>\nвторая"));
    QVERIFY(window->pageSaver()->savePage(0));
    QCOMPARE(fileBytes(dir.filePath("a.htm")),
             QByteArray("<P>\xa8\xe6</P>\r\n\xe2\xf2\xee\xf0\xe0\xff\r\n"));
}

void PageSaverTest::typedPageTextIsWhatSaveWrites() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    selectByThumbnail(*window, 0);
    window->linkEditor()->linkThumbnail(1, Right);
    // The button named button_Kod shows the page pane, which holds the generated page for photo 0
    // at this point.
    QTest::mouseClick(window->findChild<QToolButton *>("button_Kod"), Qt::LeftButton);
    QPlainTextEdit *pane = window->pagePane();
    QVERIFY(pane->isVisible());
    pane->setFocus();
    // The cursor goes to the end of the generated text, so the typed tags land after its last
    // "</HTML>" on the same line, as the check on typed.constLast shows.
    pane->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane, QStringLiteral("<P>"));
    // The Cyrillic letters are sent one by one as key events carrying only their text, with no key
    // code.
    for (const QChar letter : QStringLiteral("Ёж"))
        QTest::sendKeyEvent(QTest::Click, pane, Qt::Key_unknown, QString(letter), Qt::NoModifier);
    QTest::keyClicks(pane, QStringLiteral("</P>"));
    const QStringList typed = PageTextFile::splitLines(pane->toPlainText());
    QCOMPARE(typed.constLast(), QStringLiteral("</HTML><P>Ёж</P>"));
    // A copy of the record from before the save, so that only Modified and HasPage may differ
    // afterwards.
    const PhotoRecord record = window->document().table().at(0);
    // Expected whenever a typed pane is saved: the status bar warns that links and photo options
    // were not put into the text and names Ctrl+G for generating it again.
    const QString typedSaved =
        QStringLiteral("Сохранено: a.htm — текст страницы, как он набран; ссылки и параметры "
                       "фотографии в него не внесены (Ctrl+G создаёт текст заново)");

    action(*window, "Menu_Save")->trigger();

    // The file holds exactly the typed lines, and the pane keeps them unchanged.
    QCOMPARE(PageTextFile::readLines(dir.filePath("a.htm")), typed);
    QCOMPARE(pane->toPlainText(), typed.join(QLatin1Char('\n')));
    QCOMPARE(window->statusBar()->currentMessage(), typedSaved);
    // The record is as it was; only its marks say that the page is saved.
    PhotoRecord saved = record;
    saved.Modified = QStringLiteral("0");
    saved.HasPage = QStringLiteral("1");
    QCOMPARE(window->document().table().at(0), saved);

    // A link made later is not put into the typed text behind the user's back, and the
    // status bar says so again.
    window->linkEditor()->linkThumbnail(2, Left);
    action(*window, "Menu_Save")->trigger();
    QCOMPARE(PageTextFile::readLines(dir.filePath("a.htm")), typed);
    QCOMPARE(window->statusBar()->currentMessage(), typedSaved);

    // Generating the text again ends the typed text: the page then carries both links.
    action(*window, "Menu_Generate")->trigger();
    action(*window, "Menu_Save")->trigger();
    const QByteArray page = fileBytes(dir.filePath("a.htm"));
    QVERIFY(page.contains("HREF='b.htm'") && page.contains("HREF='c.htm'"));
    QVERIFY(!page.contains("<P>"));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Сохранено: a.htm"));
}

void PageSaverTest::titleNamesTheFolderAndUnsavedWork() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    // "[*]" is Qt's placeholder in a window title, shown only while the window is marked modified;
    // the folder appears with native separators.
    const QString title =
        QStringLiteral("Pelorin — %1[*]").arg(QDir::toNativeSeparators(dir.path()));
    QCOMPARE(window->windowTitle(), title);
    QVERIFY(!window->isWindowModified());

    selectByThumbnail(*window, 2);
    window->linkEditor()->linkThumbnail(0, Up);
    QVERIFY(window->isWindowModified());
    // Undoing the only change goes back to the clean state, so the modified mark follows the undo
    // history and not only edits made.
    window->document().history().undo();
    QVERIFY(!window->isWindowModified());
    window->document().history().redo();
    QVERIFY(window->isWindowModified());
    action(*window, "Menu_Save")->trigger();
    QVERIFY(!window->isWindowModified());
    // Another photo changed and saved with the rest.
    selectByThumbnail(*window, 1);
    window->linkEditor()->linkThumbnail(3, Down);
    QVERIFY(window->isWindowModified());
    // Saving all with N4 also clears the mark, and the title text itself stays the same
    // throughout.
    action(*window, "N4")->trigger();
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->windowTitle(), title);
}

// Which obstacle failedSaveKeepsEverything places in front of the page b.htm for the current row.
enum Obstacle { ReadOnlyFolder, FolderInTheWay, FullDisk };

// Each row gives an obstacle and a fragment that the failure message must contain for it.
void PageSaverTest::failedSaveKeepsEverything_data() {
    QTest::addColumn<int>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << int(ReadOnlyFolder) << "нет прав доступа";
    QTest::newRow("page name taken by a folder") << int(FolderInTheWay) << "это папка, а не файл";
    QTest::newRow("full disk") << int(FullDisk) << "файл больше, чем позволено записать";
}

void PageSaverTest::failedSaveKeepsEverything() {
    QFETCH(int, obstacle);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    makePhotos(dir.path());
    // The old page uses CR LF, as the saver writes, and must survive a failed save byte for byte.
    const QByteArray oldPage = "<P>old page</P>\r\n";
    // For FolderInTheWay a folder named b.htm takes the page's place; the other rows start with an
    // old page file.
    if (obstacle == FolderInTheWay)
        QVERIFY(QDir(dir.path()).mkdir("b.htm"));
    else
        writeFile(dir.path(), "b.htm", oldPage);
    auto window = openWindow(dir.path());
    link(*window, 1, Forward, 0);
    const PhotoRecord before = window->document().table().at(1);
    window->document().setCurrentPhoto(1);
    // The save action is enabled by hand, since photo 1 was made current without opening it
    // through its thumbnail.
    window->actions().savePage()->setEnabled(true);
    // This text must be replaced: photo 1 is modified, so a save generates the page before
    // writing.
    window->pagePane()->setPlainText(QStringLiteral("old text"));

    if (obstacle == ReadOnlyFolder) {
        // The folder is left readable and searchable but not writable, and FilePermissionsEnforced
        // is held only around the save call.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
        {
            FilePermissionsEnforced enforced;
            QVERIFY(!window->pageSaver()->savePage(1));
        }
        // Write permission is given back so the temporary folder can delete its files when dir
        // goes out of scope.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else if (obstacle == FullDisk) {
        // The FileSizeLimit of 100 is held in this branch only around the save call.
        FileSizeLimit full(100);
        QVERIFY(!window->pageSaver()->savePage(1));
    } else {
        QVERIFY(!window->pageSaver()->savePage(1));
    }

    if (obstacle == FolderInTheWay)
        QVERIFY(QFileInfo(dir.filePath("b.htm")).isDir());
    else
        QCOMPARE(fileBytes(dir.filePath("b.htm")), oldPage);
    // No temporary file is left behind; the lock says the window works on the folder.
    QStringList files{".pelorin.lock", "a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    if (obstacle != FolderInTheWay)
        files.insert(2, "b.htm");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), files);
    QCOMPARE(window->document().table().at(1), before);
    QCOMPARE(window->document().currentPhoto(), 1);
    QVERIFY(saveButton(*window)->isEnabled());
    // The page mark for photo 1 is expected only when a b.htm file is still in the folder, that
    // is, for every row but FolderInTheWay.
    QCOMPARE(window->photoBlock()->isMarkShown(1), obstacle != FolderInTheWay);
    // The modified photo was generated before the write failed; the text stays.
    QVERIFY(window->pagePane()->toPlainText().contains("<MAP NAME='b_Map'>"));
    // The status message must name the page, give its full path and contain the row's reason.
    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.startsWith("Страница b.htm не сохранена: ") &&
                 message.contains(dir.filePath("b.htm")) && message.contains(reason),
             qPrintable(message));
    // The user asked for the save: a message box tells it too.
    const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
    // Exactly one box, whose text is the same as the status message.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->windowTitle(), QStringLiteral("Страница не сохранена"));
    QCOMPARE(boxes.constFirst()->text(), message);
}

void PageSaverTest::saveAllListsEveryFailureInOneBox() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    // Folders take the places of two pages, which no write can replace, whoever runs it.
    QVERIFY(QDir(dir.path()).mkdir("b.htm"));
    QVERIFY(QDir(dir.path()).mkdir("d.htm"));
    auto window = openWindow(dir.path());
    link(*window, 0, Up, 1);
    link(*window, 1, Up, 2);
    link(*window, 3, Up, 0);

    QVERIFY(action(*window, "N4")->isEnabled());
    action(*window, "N4")->trigger();

    QVERIFY(QFile::exists(dir.filePath("a.htm")));
    const QList<QMessageBox *> boxes = window->findChildren<QMessageBox *>();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.constFirst()->windowTitle(), QStringLiteral("Не все страницы сохранены"));
    // One box lists both failures, one per line, in table order: b.htm first, then d.htm.
    const QStringList lines = boxes.constFirst()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.at(0).startsWith("Страница b.htm не сохранена: ") &&
                 lines.at(0).contains("это папка, а не файл"),
             qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).startsWith("Страница d.htm не сохранена: "), qPrintable(lines.at(1)));
    // The status bar gives the count and names of the pages saved, then the first failure.
    QVERIFY(window->statusBar()->currentMessage().startsWith(
        QStringLiteral("Сохранено страниц: 1 (a.htm). Страница b.htm не сохранена: ")));
    // Records whose page was not written keep Modified at "1", so they are still unsaved work.
    QCOMPARE(window->document().table().at(1).Modified, QStringLiteral("1"));
    QCOMPARE(window->document().table().at(3).Modified, QStringLiteral("1"));
}

void PageSaverTest::noCurrentPhotoSavesNothing() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    link(*window, 0, Up, 1);
    // With no current photo, neither the menu item nor the tool button writes a page or sets a
    // status message, and the linked record stays modified.
    window->document().setCurrentPhoto(-1);
    action(*window, "Menu_Save")->trigger();
    QTest::mouseClick(saveButton(*window), Qt::LeftButton);
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), QStringList());
    QCOMPARE(window->document().table().at(0).Modified, QStringLiteral("1"));
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
}

void PageSaverTest::saveAllGoesOverEveryRecordInOrder() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    link(*window, 3, Down, 0);
    link(*window, 1, Left, 3);
    // A narrowed mask lists fewer photos than the table holds; every record still counts.
    window->findChild<QLineEdit *>("Edit2")->setText("a.jpg");
    QCOMPARE(window->folderBrowser()->photoFiles(), QStringList{"a.jpg"});
    // pageSaved carries the record index as its first argument, which gives the order of the
    // writes.
    QSignalSpy saved(&window->document(), &WalkDocument::pageSaved);

    action(*window, "N4")->trigger();

    // Photo 3 was linked before photo 1, yet pages are written in table order: index 1 first, then
    // 3.
    QCOMPARE(saved.size(), 2);
    QCOMPARE(saved.at(0).at(0).toInt(), 1);
    QCOMPARE(saved.at(1).at(0).toInt(), 3);
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), (QStringList{"b.htm", "d.htm"}));
    // Each page carries its own photo's size and links.
    const QByteArray d = fileBytes(dir.filePath("d.htm"));
    // Each page has its own photo's size, 100 by 50 shown as 98 by 48 and 80 by 60 as 78 by 58,
    // and its own links.
    QVERIFY(d.contains("<IMG SRC='d.jpg' WIDTH='98' HEIGHT='48'"));
    QVERIFY(d.contains("HREF='a.htm'"));
    QVERIFY(fileBytes(dir.filePath("b.htm")).contains("<IMG SRC='b.jpg' WIDTH='78' HEIGHT='58'"));
    QVERIFY(!window->pageSaver()->hasUnsavedWork());
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Сохранено страниц: 2 (b.htm, d.htm)"));
}

void PageSaverTest::nothingToSaveBeforeAnyFolder() {
    // "Принять" in the settings dialog marks the blank record before any folder is loaded.
    std::unique_ptr<MainWindow> window = MainWindow::startUp(QString());
    window->show();
    reloadWork(window->document(),
               [&](PhotoTable &table) { table.at(0).Modified = QStringLiteral("1"); });
    ScriptedAnswer scripted{QMessageBox::Yes};
    window->pageSaver()->setAsk(scripted.hook());

    // A modified record without a folder is not unsaved work: closing asks nothing and the hook is
    // never called.
    QVERIFY(!window->pageSaver()->hasUnsavedWork());
    QVERIFY(window->close());
    QCOMPARE(scripted.asked, 0);
}

void PageSaverTest::closingAsksForTheLastPhotoAlone() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    // Only photo 3 is modified, so the single question leads to d.htm alone.
    link(*window, 3, Up, 0);
    ScriptedAnswer scripted{QMessageBox::Yes};
    window->pageSaver()->setAsk(scripted.hook());

    QVERIFY(window->close());

    QCOMPARE(scripted.asked, 1);
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), QStringList{"d.htm"});
}

void PageSaverTest::closing_data() {
    // Each row gives the answer to the question, whether the window closes and which pages the
    // folder holds afterwards.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("pages");
    QTest::newRow("yes") << QMessageBox::Yes << true << QStringList{"b.htm", "d.htm"};
    QTest::newRow("no") << QMessageBox::No << true << QStringList();
    QTest::newRow("cancel") << QMessageBox::Cancel << false << QStringList();
}

void PageSaverTest::closing() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, closed);
    QFETCH(QStringList, pages);
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    link(*window, 1, Up, 0);
    link(*window, 3, Up, 0);
    ScriptedAnswer scripted{answer};
    window->pageSaver()->setAsk(scripted.hook());

    // Menu_Exit goes through the same question as closing the window, asked once for all modified
    // photos.
    action(*window, "Menu_Exit")->trigger();

    QCOMPARE(scripted.asked, 1);
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), pages);
    // The end of work empties the table; a window kept open keeps the work.
    QCOMPARE(window->document().table().count(), closed ? 0 : 4);
    QCOMPARE(window->photoBlock()->count(), closed ? 0 : 4);
    if (!closed)
        QVERIFY(window->pageSaver()->hasUnsavedWork());
}

void PageSaverTest::closingWithNothingModifiedAsksNothing() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    // The hook answers Cancel, so a close that did ask would be refused; close returning true
    // shows nothing was asked.
    ScriptedAnswer scripted{QMessageBox::Cancel};
    window->pageSaver()->setAsk(scripted.hook());
    QVERIFY(window->close());
    QCOMPARE(scripted.asked, 0);
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), QStringList());
}

void PageSaverTest::failedSaveAtCloseKeepsTheWindowOpen() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    // A folder named c.htm makes the save of photo 2 fail while photo 0's page can still be
    // written.
    QVERIFY(QDir(dir.path()).mkdir("c.htm"));
    auto window = openWindow(dir.path());
    link(*window, 0, Up, 1);
    link(*window, 2, Up, 1);
    ScriptedAnswer scripted{QMessageBox::Yes};
    window->pageSaver()->setAsk(scripted.hook());

    // A failed save after the answer Yes stops the close and keeps the window shown.
    QVERIFY(!window->close());

    QVERIFY(window->isVisible());
    // The save that could be made is made; the failing one is kept and told.
    QVERIFY(QFileInfo(dir.filePath("a.htm")).isFile());
    QCOMPARE(window->document().table().at(2).Modified, QStringLiteral("1"));
    auto *box = window->findChild<QMessageBox *>();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QVERIFY2(box->text().contains("c.htm"), qPrintable(box->text()));
    // The box is closed by the test so it does not remain open after the test ends.
    box->close();
}

void PageSaverTest::questionBox() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    link(*window, 0, Up, 1);
    QString text, caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList captions;
    // The zero timer fires inside the event loop of the modal question that close opens, so the
    // lambda reads the box and clicks Cancel; a failed QVERIFY there only leaves the lambda.
    QTimer::singleShot(0, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        text = box->text();
        caption = box->windowTitle();
        icon = box->icon();
        buttons = box->standardButtons();
        defaultButton = box->standardButton(box->defaultButton());
        // Captions are read for all three buttons; "&" is dropped because it only marks a keyboard
        // shortcut.
        for (auto answer : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel})
            captions << box->button(answer)->text().remove(QLatin1Char('&'));
        box->button(QMessageBox::Cancel)->click();
    });
    // Clicking Cancel in the question keeps the window open, so close returns false.
    QVERIFY(!window->close());
    QCOMPARE(text, QStringLiteral(
                       "В процессе работы накопились несохранённые данные. Сохранить всю работу?"));
    QCOMPARE(caption, QStringLiteral("Подтвердите сохранение"));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(defaultButton, QMessageBox::Yes);
    QCOMPARE(captions, (QStringList{"Да", "Нет", "Отмена"}));
}

void PageSaverTest::folderChange_data() {
    // Each row gives the answer, whether the window moves to the other folder and whether c.htm
    // was written before the move.
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << QMessageBox::Yes << true << true;
    QTest::newRow("no") << QMessageBox::No << true << false;
    QTest::newRow("cancel") << QMessageBox::Cancel << false << false;
}

void PageSaverTest::folderChange() {
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, moved);
    QFETCH(bool, saved);
    QTemporaryDir dir, other;
    makePhotos(dir.path());
    writePhoto(other.path(), "z.jpg", {30, 20});
    auto window = openWindow(dir.path());
    link(*window, 2, Up, 1);
    ScriptedAnswer scripted{answer};
    window->pageSaver()->setAsk(scripted.hook());

    // Choosing another folder while photo 2 is modified asks the same save question as closing.
    window->folderBrowser()->chooseFolder(other.path());

    QCOMPARE(scripted.asked, 1);
    QCOMPARE(QFileInfo(dir.filePath("c.htm")).isFile(), saved);
    QCOMPARE(window->workFolder(), moved ? other.path() : dir.path());
    QCOMPARE(window->folderBrowser()->shownFolder(), moved ? other.path() : dir.path());
    // The other folder has only z.jpg, so a moved window has one record; after Cancel the four
    // records and photo list remain.
    QCOMPARE(window->document().table().count(), moved ? 1 : 4);
    if (!moved) {
        QCOMPARE(window->document().table().at(2).Modified, QStringLiteral("1"));
        QCOMPARE(window->folderBrowser()->photoFiles().size(), 4);
    }

    // With the work saved or discarded, nothing is asked any more.
    window->folderBrowser()->chooseFolder(dir.path());
    QCOMPARE(scripted.asked, moved ? 1 : 2);
}

void PageSaverTest::workSurvivesSaveAndReload() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    // The reference is kept across the reload below, which the test relies on the document leaving
    // valid.
    const PhotoTable &table = window->document().table();
    link(*window, 0, Right, 1);
    link(*window, 0, DownLeft, 3);
    link(*window, 1, Left, 0);
    // The lambda's table parameter hides the outer reference; both name the document's table.
    reloadWork(window->document(), [&](PhotoTable &table) {
        table.at(0).PhotoComment = QStringLiteral("Начало пути");
        table.at(0).UseScript = QStringLiteral("1");
        table.at(0).ShowNavPanel = QStringLiteral("1");
        table.at(0).ShowComment = QStringLiteral("1");
        table.at(0).InvertBorder = QStringLiteral("1");
        table.at(0).StretchH = QStringLiteral("1");
        table.at(1).StretchV = QStringLiteral("1");
        table.settings().FrameName = QStringLiteral("Walk");
        table.settings().LinkPathPrefix = QStringLiteral("pages/");
    });
    // Records 0 and 1 are modified and get pages; photos 2 and 3 are only link targets.
    QVERIFY(window->pageSaver()->saveAllPages());
    std::vector<PhotoRecord> saved;
    for (int i = 0; i < table.count(); ++i)
        saved.push_back(table.at(i));

    // Reopening the same folder rebuilds the table from the folder, so the checks show what the
    // written pages carry back.
    window->folderBrowser()->chooseFolder(dir.path());

    QCOMPARE(table.count(), 4);
    // Only the first two records are compared; record 2 never got a page, and its HasPage is "0".
    for (int i = 0; i < 2; ++i)
        QCOMPARE(table.at(i), saved[i]);
    QCOMPARE(table.at(2).HasPage, QStringLiteral("0"));
    QCOMPARE(table.settings().FrameName, QStringLiteral("Walk"));
    QCOMPARE(table.settings().LinkPathPrefix, QStringLiteral("pages/"));
    QVERIFY(window->photoBlock()->isMarkShown(0));
    QVERIFY(!window->photoBlock()->isMarkShown(2));
}

void PageSaverTest::previewShowsTheSavedPageFile() {
    QTemporaryDir dir;
    // A photo name with two dots: its page is a.b.htm, the whole name up to the last dot, not
    // a.htm.
    writePhoto(dir.path(), "a.b.jpg", {40, 30});
    // The menu item, like the tool button, previews a page that exists.
    QFile page(dir.filePath("a.b.htm"));
    QVERIFY(page.open(QIODevice::WriteOnly) && page.write("<HTML></HTML>\r\n") > 0);
    page.close();
    auto window = openWindow(dir.path());
    // With no current photo, the view action opens no browser panel.
    window->document().setCurrentPhoto(-1);
    action(*window, "Menu_View_E_")->trigger();
    QVERIFY(!window->browserPanel()->isVisible());

    selectByThumbnail(*window, 0);
    // Opening a photo does not show the panel by itself; the menu item does, with the existing
    // page's path.
    QVERIFY(!window->browserPanel()->isVisible());
    action(*window, "Menu_View_E_")->trigger();
    QVERIFY(window->browserPanel()->isVisible());
    QCOMPARE(window->browserPanel()->lastPath(), dir.filePath("a.b.htm"));
}

void PageSaverTest::regenerateFromTheMenu() {
    QTemporaryDir dir;
    makePhotos(dir.path());
    auto window = openWindow(dir.path());
    link(*window, 0, Up, 1);
    // The tail template set before the first save ends the page; the one set afterwards must
    // replace it when pages are made again.
    window->tailTemplatePane()->setPlainText(QStringLiteral("<!-- old tail -->"));
    QVERIFY(window->pageSaver()->saveAllPages());
    window->tailTemplatePane()->setPlainText(QStringLiteral("<!-- new tail -->"));

    // RegenerateAllPages rewrites a.htm only, since no other photo has a page.
    action(*window, "RegenerateAllPages")->trigger();

    const QString page = QString::fromLatin1(fileBytes(dir.filePath("a.htm")));
    QVERIFY(page.endsWith("<!-- new tail -->\r\n"));
    QVERIFY(!page.contains("old tail"));
    QCOMPARE(QDir(dir.path()).entryList({"*.htm"}, QDir::Files), QStringList{"a.htm"});
    // The window shows what is on disk now.
    QCOMPARE(window->document().table().at(0).LinkOn[Up], QStringLiteral("1"));
    QCOMPARE(window->document().currentPhoto(), -1);
}

// QTEST_MAIN creates the application and runs every slot; the moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(PageSaverTest)
#include "PageSaverTest.moc"
