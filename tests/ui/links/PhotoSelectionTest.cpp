// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "DirectionCellWidget.h"
#include "FileError.h"
#include "FolderBrowserWidget.h"
#include "IndexError.h"
#include "LinkAreaShape.h"
#include "PageNames.h"
#include "PageSaver.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "TextFlag.h"
#include "WorkReload.h"
#include "WorkspaceFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Photos of different sizes; all but c have a page, and every page links UpLeft.
const QStringList Photos{"a.jpg", "b.jpg", "c.jpg", "x.y.jpg"};
// Each photo's size, read with the same index as Photos; verifyShown checks the preview frame's
// photo size and the picture size against these.
const QList<QSize> Sizes{{640, 480}, {320, 240}, {200, 150}, {100, 80}};
// The UpLeft area over each photo's displayed preview (its size less 4).
const QList<QRect> UpLeftAreas{{2, 2, 212, 158}, {2, 2, 105, 78}, {}, {2, 2, 32, 25}};

// The links of a page lead to the pages of the photos the cells show.
PhotoRecord namingTargets(PhotoRecord record) {
    // Only the directions whose link is on get a page name, taken from the photo that LinkPhoto
    // indexes in Photos; for photo 0, UpLeft to 1 names the page of b.jpg and Forward to 2 names
    // the page of c.jpg.
    for (int d = 0; d < DirectionCount; ++d)
        if (isOn(record.LinkOn[d]))
            record.LinkPage[d] = pageFileName(Photos[record.LinkPhoto[d].toInt()]);
    // The record was taken by value, so only this copy gains the page names.
    return record;
}

// The page content of each photo: 0 links UpLeft to b and Forward to c and shows its comment; 1
// links UpLeft to c with an inverted border and horizontal stretch; any other index, 3 included,
// links UpLeft back to a.
PhotoRecord pageRecord(int photo) {
    // The lambda is called at once, so each case builds its record and namingTargets runs once on
    // whichever case was chosen.
    return namingTargets([photo] {
        switch (photo) {
        case 0: {
            PhotoRecord record = linkedRecord({{UpLeft, 1}, {Forward, 2}}, "пруд");
            record.ShowComment = QStringLiteral("1");
            return record;
        }
        case 1: {
            PhotoRecord record = linkedRecord({{UpLeft, 2}}, "мост");
            record.InvertBorder = QStringLiteral("1");
            record.StretchH = QStringLiteral("1");
            return record;
        }
        default:
            return linkedRecord({{UpLeft, 0}}, "точки");
        }
    }());
}

// All four photos are written first, then pages only for 0, 1 and 3, which leaves c.jpg as the one
// photo without a page.
void makeFolder(const QTemporaryDir &dir) {
    for (int n = 0; n < Photos.size(); ++n)
        writePhoto(dir.path(), Photos[n], Sizes[n]);
    // Photo 2 is left out here, so verifyShown expects a blank record and an empty page pane for
    // it.
    for (int n : {0, 1, 3})
        writePage(dir.path(), pageFileName(Photos[n]), pageRecord(n));
    // Pages that belong to no photo: another case, and no photo at all.
    writePage(dir.path(), "B.htm", pageRecord(0));
    writePage(dir.path(), "orphan.htm", pageRecord(0));
}

// One row for each way of choosing a photo.
void addWayRows(const QStringList &ways) {
    // The column is named way, so each test that uses these rows fetches it with QFETCH(QString,
    // way).
    QTest::addColumn<QString>("way");
    for (const QString &way : ways)
        QTest::newRow(qPrintable(way)) << way;
}

// Chooses an entry as the user does: selects it and types Enter.
void chooseInList(QListWidget *list, const QString &name) {
    // An exact match is case-sensitive, so B.htm and b.htm are separate entries; exactly one item
    // must match, or the name is ambiguous or absent.
    const QList<QListWidgetItem *> items = list->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
    // Enter goes through the list's own handling, as a user's choice would, not through a direct
    // call to the selector.
    QTest::keyClick(list, Qt::Key_Return);
}

// Any way other than thumbnail or photo list chooses the photo's page, so it needs a photo that
// has one: 0, 1 or 3.
void select(MainWindow &window, const QString &way, int photo) {
    FolderBrowserWidget *browser = window.folderBrowser();
    if (way == QLatin1String("thumbnail")) {
        PhotoBlockWidget *block = window.photoBlock();
        // A double-click at the centre of the photo's cell, in the block's widget coordinates.
        QTest::mouseDClick(block->widget(), Qt::LeftButton, {},
                           block->cellGeometry(photo).center());
    } else if (way == QLatin1String("photo list")) {
        chooseInList(browser->photoFileList(), Photos[photo]);
    } else {
        // The page name is derived from the photo name, so a dotted name such as x.y.jpg must map
        // to its own page.
        chooseInList(browser->pageFileList(), pageFileName(Photos[photo]));
    }
}

// The page as it lies on disk, for a line-by-line comparison with the page pane.
QStringList pageLines(const QTemporaryDir &dir, int photo) {
    return PageTextFile::readLines(QDir(dir.path()).filePath(pageFileName(Photos[photo])));
}

// The bytes of a file of folder; none when it is missing.
QByteArray readFile(const QString &folder, const QString &name) {
    QFile file(QDir(folder).filePath(name));
    // A missing file, or one that fails to open, gives an empty array; the tests then tell a
    // deleted page from an unchanged one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splits on newline so the pane can be compared with pageLines.
QStringList paneLines(const QPlainTextEdit *pane) {
    return pane->toPlainText().split(QLatin1Char('\n'));
}

// Everything a selection of photo shows, from its page as written in makeFolder.
void verifyShown(MainWindow &window, const QTemporaryDir &dir, int photo) {
    const PhotoBlockWidget *block = window.photoBlock();
    QCOMPARE(window.document().currentPhoto(), photo);
    PreviewFrameWidget *frame = window.previewFrame();
    QCOMPARE(frame->photoSize(), Sizes[photo]);
    // Fitted to the pane, whole and centred.
    const QWidget *pane = frame->parentWidget();
    // Fitted means one side fills the pane, or the photo is smaller than the pane and stays at its
    // own size: 100 by 80 in a larger pane gives a frame of 100 by 80.
    QVERIFY(frame->width() == pane->width() || frame->height() == pane->height() ||
            frame->size() == Sizes[photo]);
    // Centred by whole halves of the spare room: a pane 700 wide with a frame 600 wide puts the
    // frame at x 50.
    QCOMPARE(frame->pos(),
             QPoint((pane->width() - frame->width()) / 2, (pane->height() - frame->height()) / 2));
    QCOMPARE(window.previewImage()->picture().size(), Sizes[photo]);
    QVERIFY(window.previewImage()->isVisible());
    QVERIFY(!window.browserPanel()->isVisible());

    // Index 2, c.jpg, is the only photo that makeFolder writes without a page.
    const bool hasPage = photo != 2;
    const PhotoRecord expected = hasPage ? pageRecord(photo) : PhotoRecord::blank();
    for (int d = 0; d < DirectionCount; ++d) {
        // A negative index means no link, so the cell must hold a null image; otherwise it must
        // show that photo's thumbnail.
        const int target = expected.LinkPhoto[d].toInt();
        const QImage cell = window.hrefCell(d)->picture();
        QCOMPARE(cell, target >= 0 ? block->thumbnail(target) : QImage());
        QCOMPARE(window.areaShape(d)->isVisible(), isOn(expected.LinkOn[d]));
        QCOMPARE(window.areaShape(d)->isInverted(), isOn(expected.InvertBorder));
    }
    // Area rectangles are listed only for photos with pages; UpLeftAreas holds an empty rect for
    // photo 2.
    if (hasPage)
        QCOMPARE(window.areaShape(UpLeft)->area(), UpLeftAreas[photo]);
    // Whatever the record holds for the comment, including an empty one for a blank record, must
    // match the box exactly.
    QCOMPARE(window.commentBox()->text(), expected.PhotoComment);
    QCOMPARE(window.commentBox()->isEnabled(), isOn(expected.ShowComment));
    QCOMPARE(toolButton(window, "SpeedButton2")->isChecked(), isOn(expected.StretchV));
    QCOMPARE(toolButton(window, "SpeedButton1")->isChecked(), isOn(expected.StretchH));
    if (hasPage)
        QCOMPARE(paneLines(window.pagePane()), pageLines(dir, photo));
    else
        QVERIFY(window.pagePane()->toPlainText().isEmpty());
    // The ViewE command needs a page, so it follows hasPage.
    QCOMPARE(toolButton(window, "button_ViewE")->isEnabled(), hasPage);
    // These three commands are enabled for every shown photo, page or not.
    for (const char *name : {"button_Save", "button_GenerationKod", "button_Kod"})
        QVERIFY2(toolButton(window, name)->isEnabled(), name);
    // The photo block command serves only while a text pane hides the photo block.
    bool textPaneShown = false;
    // The four text panes that can hide the photo block; if any is visible, the command must be
    // enabled.
    for (const QPlainTextEdit *pane : {window.headTemplatePane(), window.tailTemplatePane(),
                                       window.pagePane(), window.navigatorPane()})
        textPaneShown = textPaneShown || pane->isVisible();
    QCOMPARE(toolButton(window, "button_ViewFotoBlock")->isEnabled(), textPaneShown);
    QVERIFY(toolButton(window, "SpeedButton2")->isEnabled());
    QVERIFY(toolButton(window, "SpeedButton1")->isEnabled());
}

} // namespace

// Each slot is one QtTest case; a slot ending in _data supplies the rows for the slot of the same
// name without the suffix.
class PhotoSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void showsChosenPhoto_data();
    void showsChosenPhoto();
    void listChoiceBeforeAnyLoad_data();
    void listChoiceBeforeAnyLoad();
    void pageChoosesPhotoOfSameBaseName_data();
    void pageChoosesPhotoOfSameBaseName();
    void staleIndexGivesWayToPageName_data();
    void staleIndexGivesWayToPageName();
    void listRebuildKeepsUnsavedWork_data();
    void listRebuildKeepsUnsavedWork();
    void failedSelectionLeavesNoPhotoOpen_data();
    void failedSelectionLeavesNoPhotoOpen();
    void viewFotoBlockWithoutCurrentPhoto();
    void generatesPageAtPhotosOwnSize();
    void damagedPhotoIsShownAndSaidSo();
};

// Each row chooses two photos in turn by one way; same again reselects the current photo, and the
// dotted row checks x.y.jpg.
void PhotoSelectionTest::showsChosenPhoto_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QList<int>>("photos");
    QTest::newRow("thumbnail") << "thumbnail" << QList<int>{0, 2};
    QTest::newRow("thumbnail, same again") << "thumbnail" << QList<int>{1, 1};
    QTest::newRow("photo list") << "photo list" << QList<int>{1, 0};
    QTest::newRow("photo list, dotted name") << "photo list" << QList<int>{2, 3};
    QTest::newRow("page list") << "page list" << QList<int>{0, 3};
    QTest::newRow("page list, smaller first") << "page list" << QList<int>{1, 0};
}

void PhotoSelectionTest::showsChosenPhoto() {
    QFETCH(QString, way);
    QFETCH(QList<int>, photos);
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    for (int photo : photos) {
        // Copies every record before the selection so the loop below can show that selecting
        // altered none of them.
        const std::vector<PhotoRecord> before = [&] {
            std::vector<PhotoRecord> records;
            for (int n = 0; n < window->document().table().count(); ++n)
                records.push_back(window->document().table().at(n));
            return records;
        }();
        select(*window, way, photo);
        verifyShown(*window, dir, photo);
        // Showing a photo changes nothing in the table.
        for (int n = 0; n < window->document().table().count(); ++n)
            QCOMPARE(window->document().table().at(n), before[size_t(n)]);
    }
}

void PhotoSelectionTest::listChoiceBeforeAnyLoad_data() {
    addWayRows({"photo list", "page list"});
}

void PhotoSelectionTest::listChoiceBeforeAnyLoad() {
    QFETCH(QString, way);
    QTemporaryDir dir;
    makeFolder(dir);
    // The browser starts in the working directory, which nothing loads.
    const QString working = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const auto window = openWindow(QString());
    QDir::setCurrent(working);
    // Nothing is loaded yet, so the block is empty until a list choice loads the folder.
    QCOMPARE(window->photoBlock()->count(), 0);

    select(*window, way, 1);
    // The choice loads all four photos of the folder before showing photo 1.
    QCOMPARE(window->photoBlock()->count(), Photos.size());
    QCOMPARE(window->workFolder(), dir.path());
    verifyShown(*window, dir, 1);
}

void PhotoSelectionTest::pageChoosesPhotoOfSameBaseName_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("photo");
    // Page to photo by base name; B.htm differs from b.htm only in case and so maps to no photo
    // (-1), as does orphan.htm.
    QTest::newRow("b.htm") << "b.htm" << 1;
    QTest::newRow("dotted") << "x.y.htm" << 3;
    QTest::newRow("case differs") << "B.htm" << -1;
    QTest::newRow("no photo") << "orphan.htm" << -1;
}

void PhotoSelectionTest::pageChoosesPhotoOfSameBaseName() {
    QFETCH(QString, page);
    QFETCH(int, photo);
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    // Set beforehand so a choice that finds no photo can be seen to leave the pane untouched.
    window->pagePane()->setPlainText(QStringLiteral("as it was"));
    window->browserPanel()->show();

    chooseInList(window->folderBrowser()->pageFileList(), page);
    // The guard follows whether a photo of the same base name was found.
    QCOMPARE(window->photoSelector()->pageOpenGuard(), photo >= 0);
    QVERIFY(!window->browserPanel()->isVisible());
    if (photo >= 0) {
        verifyShown(*window, dir, photo);
        return;
    }
    QCOMPARE(window->document().currentPhoto(), -1);
    QCOMPARE(window->pagePane()->toPlainText(), QStringLiteral("as it was"));
    QVERIFY(window->previewImage()->picture().isNull());
    QVERIFY(!toolButton(*window, "button_Save")->isEnabled());
}

void PhotoSelectionTest::staleIndexGivesWayToPageName_data() {
    addWayRows({"thumbnail", "photo list", "page list"});
}

void PhotoSelectionTest::staleIndexGivesWayToPageName() {
    QFETCH(QString, way);
    QTemporaryDir dir;
    makeFolder(dir);
    // Written when the folder held other photos, and damaged by hand: a cell shows the photo
    // whose page the link names, whatever the stored index says, and none for a page that
    // belongs to no photo.
    PhotoRecord stale = linkedRecord({{Up, 7}, {Forward, 5}, {Right, 2}}, "старая");
    // Up points at index 7, which no photo has; Forward's index 5 is overridden by its page c.htm,
    // so its cell shows thumbnail 2.
    stale.LinkPage[Forward] = QStringLiteral("c.htm");
    // Right's index 2 gives way to b.htm, so its cell shows thumbnail 1, not that of c.
    stale.LinkPage[Right] = QStringLiteral("b.htm");
    // A non-numeric index with no page: the Left cell must stay empty, though the link is on and
    // its area visible.
    stale.LinkPhoto[Left] = QStringLiteral("два");
    stale.LinkOn[Left] = QStringLiteral("1");
    writePage(dir.path(), "a.htm", stale);
    const auto window = openWindow(dir.path());
    // Not saved: a rebuild of the photo block would put back what the page holds.
    reloadWork(window->document(), [&](PhotoTable &table) {
        table.at(2).PhotoComment = QStringLiteral("ещё не сохранено");
    });

    select(*window, way, 0);
    QCOMPARE(window->document().currentPhoto(), 0);
    QCOMPARE(window->previewFrame()->photoSize(), Sizes[0]);
    QCOMPARE(window->previewImage()->picture().size(), Sizes[0]);
    QVERIFY(window->hrefCell(Up)->picture().isNull());
    QVERIFY(window->hrefCell(Left)->picture().isNull());
    QCOMPARE(window->hrefCell(Forward)->picture(), window->photoBlock()->thumbnail(2));
    QCOMPARE(window->hrefCell(Right)->picture(), window->photoBlock()->thumbnail(1));
    for (int d : {Up, Left, Forward, Right})
        QVERIFY(window->areaShape(d)->isVisible());
    QCOMPARE(window->commentBox()->text(), QStringLiteral("старая"));
    // Photo 2's unsaved comment survives the selection, proving no rebuild happened.
    QCOMPARE(window->document().table().at(2).PhotoComment, QStringLiteral("ещё не сохранено"));
    // Unsaved work remains, so saving stays available.
    QVERIFY(toolButton(*window, "button_Save")->isEnabled());
}

void PhotoSelectionTest::listRebuildKeepsUnsavedWork_data() {
    QTest::addColumn<bool>("modified");
    QTest::newRow("nothing modified") << false;
    QTest::newRow("another photo modified") << true;
}

// The page of b goes after the load, whether or not another photo holds unsaved work: b
// opens as a photo without a page, and nothing is loaded again.
void PhotoSelectionTest::listRebuildKeepsUnsavedWork() {
    QFETCH(bool, modified);
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    // A reference to the live table, read after the selection to see its current state.
    const PhotoTable &table = window->document().table();
    reloadWork(window->document(), [&](PhotoTable &table) {
        table.at(3).PhotoComment = QStringLiteral("правка");
        // Photo 3's Modified flag follows the row, so the check covers both a clean and a modified
        // table.
        table.at(3).Modified = flagText(modified);
    });
    // The page is removed after the load, so the table still records b as having one when it is
    // opened.
    QVERIFY(QFile::remove(QDir(dir.path()).filePath("b.htm")));

    window->photoSelector()->openPhotoByFile(1);

    QCOMPARE(window->document().currentPhoto(), 1);
    // Opening finds the page gone and records b as having none, without reloading the table.
    QCOMPARE(table.at(1).HasPage, QStringLiteral("0"));
    QVERIFY(!window->photoBlock()->isMarkShown(1));
    QVERIFY(window->pagePane()->toPlainText().isEmpty());
    QVERIFY(!toolButton(*window, "button_ViewE")->isEnabled());
    QCOMPARE(table.at(3).PhotoComment, QStringLiteral("правка"));
    // Photo 3's edit and flag come through the missing-page handling unchanged.
    QCOMPARE(table.at(3).Modified, flagText(modified));
}

// Rows: the way x.y.jpg is chosen after its photo or its page vanished since the scan, and
// whether another photo holds unsaved work (the lists then rebuild nothing).
void PhotoSelectionTest::failedSelectionLeavesNoPhotoOpen_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("vanished");
    QTest::addColumn<bool>("otherModified");
    QTest::newRow("thumbnail, photo gone") << "thumbnail"
                                           << "x.y.jpg" << false;
    QTest::newRow("thumbnail, page gone") << "thumbnail"
                                          << "x.y.htm" << false;
    QTest::newRow("photo list, photo gone") << "photo list"
                                            << "x.y.jpg" << false;
    QTest::newRow("photo list, photo gone, work unsaved") << "photo list"
                                                          << "x.y.jpg" << true;
    QTest::newRow("page list, page gone, work unsaved") << "page list"
                                                        << "x.y.htm" << true;
}

void PhotoSelectionTest::failedSelectionLeavesNoPhotoOpen() {
    QFETCH(QString, way);
    QFETCH(QString, vanished);
    QFETCH(bool, otherModified);
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    const PhotoTable &table = window->document().table();
    // b is opened first, so its page is loaded when x.y fails, and the checks below can show none
    // of it is left behind.
    window->photoSelector()->openPhoto(1);
    reloadWork(window->document(),
               [&](PhotoTable &table) { table.at(0).Modified = flagText(otherModified); });
    // Both pages are read before the removal, to prove later that neither was rewritten.
    const QByteArray pageOfB = readFile(dir.path(), "b.htm");
    const QByteArray pageOfXy = readFile(dir.path(), "x.y.htm");
    QVERIFY(QFile::remove(QDir(dir.path()).filePath(vanished)));

    PhotoSelector *selector = window->photoSelector();
    // Only the page is gone, so opening succeeds and nothing is thrown.
    if (vanished == "x.y.htm") {
        // Only the page is gone: the photo opens without one.
        if (way == "thumbnail")
            selector->openPhoto(3);
        else
            selector->openPhotoByPage(window->folderBrowser()->pageFiles().indexOf("x.y.htm"));
        QCOMPARE(window->document().currentPhoto(), 3);
        QCOMPARE(table.at(3).HasPage, QStringLiteral("0"));
        QVERIFY(window->pagePane()->toPlainText().isEmpty());
        // Opening x.y without a page must not write b's page on leaving it.
        QCOMPARE(readFile(dir.path(), "b.htm"), pageOfB);
        return;
    }
    // The photo itself is gone, so each way must throw Error instead of showing a photo.
    if (way == "thumbnail")
        QVERIFY_THROWS_EXCEPTION(Error, selector->openPhoto(3));
    else if (way == "photo list")
        QVERIFY_THROWS_EXCEPTION(Error, selector->openPhotoByFile(3));
    else
        QVERIFY_THROWS_EXCEPTION(
            Error,
            selector->openPhotoByPage(window->folderBrowser()->pageFiles().indexOf("x.y.htm")));

    // No photo is open: nothing of b is left to be taken for x.y, nor the reverse.
    QCOMPARE(window->document().currentPhoto(), -1);
    QVERIFY(!toolButton(*window, "button_Save")->isEnabled());
    QVERIFY(window->pagePane()->toPlainText().isEmpty());
    QVERIFY(window->previewImage()->picture().isNull());
    for (int d = 0; d < DirectionCount; ++d) {
        QVERIFY(window->hrefCell(d)->picture().isNull());
        QVERIFY(!window->areaShape(d)->isVisible());
    }
    // What the save command does, were it pressed now.
    window->pageSaver()->savePage(window->document().currentPhoto());
    QCOMPARE(readFile(dir.path(), "b.htm"), pageOfB);
    // Only x.y.jpg can have vanished here, so x.y.htm must still hold its bytes from before.
    QCOMPARE(readFile(dir.path(), "x.y.htm"), vanished == "x.y.htm" ? QByteArray() : pageOfXy);
}

void PhotoSelectionTest::viewFotoBlockWithoutCurrentPhoto() {
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    select(*window, QStringLiteral("thumbnail"), 0);
    // The UpLeft area of a is visible before the folder is loaded again.
    QVERIFY(window->areaShape(UpLeft)->isVisible());

    // Saving keeps the photo current; loading the folder again leaves none.
    QTest::mouseClick(toolButton(*window, "button_Save"), Qt::LeftButton);
    QCOMPARE(window->document().currentPhoto(), 0);
    window->reloadFolder();
    QCOMPARE(window->document().currentPhoto(), -1);
    // Shows a text pane, the head template pane checked below, so the photo block command has
    // something to hide.
    QTest::mouseClick(toolButton(*window, "button_KodTop"), Qt::LeftButton);
    // One area is shown by hand, so the command can be seen to hide every area even with no
    // current photo.
    window->areaShape(Forward)->show();
    QTest::mouseClick(toolButton(*window, "button_ViewFotoBlock"), Qt::LeftButton);
    QVERIFY(!window->headTemplatePane()->isVisible());
    for (int d = 0; d < DirectionCount; ++d)
        QVERIFY(!window->areaShape(d)->isVisible());
}

void PhotoSelectionTest::generatesPageAtPhotosOwnSize() {
    QTemporaryDir dir;
    makeFolder(dir);
    const auto window = openWindow(dir.path());
    select(*window, QStringLiteral("thumbnail"), 0);

    // b is 320 by 240 while a, 640 by 480, is shown: the page image is 2 pixels larger
    // than the displayed preview, and the UpLeft area its first third.
    const QStringList page = window->document().generatePage(1);
    QVERIFY(page.contains(QStringLiteral(
        "<IMG SRC='b.jpg' WIDTH='318' HEIGHT='238' BORDER=0 ALT='' USEMAP='#b_Map'>")));
    QVERIFY(page.contains(
        QStringLiteral("<AREA SHAPE='rect' ALT='Влево-вверх' COORDS='2,2,107,80' HREF='c.htm'>")));
}

// A photo cut after its header is shown as far as it could be read, and the status bar
// says so; a whole photo says nothing.
void PhotoSelectionTest::damagedPhotoIsShownAndSaidSo() {
    QTemporaryDir dir;
    // A whole photo, to show that a clean read leaves the status bar empty.
    writePhoto(dir.path(), "a.jpg", {64, 48});
    QFile photo(writePhoto(dir.path(), "b.jpg", {400, 300}));
    QVERIFY(photo.open(QIODevice::ReadWrite));
    // The first occurrence of these bytes must lie past the file's start, so the cut falls after
    // the header.
    const qint64 scan = photo.readAll().indexOf("\xff\xda");
    QVERIFY(scan > 0);
    // The file is cut halfway between that offset and the end: at 600 of 10000 bytes it keeps
    // 5300.
    QVERIFY(photo.resize((scan + photo.size()) / 2));
    photo.close();
    const auto window = openWindow(dir.path());
    // Cleared so the only messages seen are those of the selections below.
    window->statusBar()->clearMessage();

    window->photoSelector()->openPhoto(0);
    QVERIFY(window->statusBar()->currentMessage().isEmpty());
    window->photoSelector()->openPhoto(1);
    QCOMPARE(
        window->statusBar()->currentMessage(),
        QStringLiteral("Фотография b.jpg повреждена: показана, насколько её удалось прочитать"));
    const QImage shown = window->previewImage()->picture();
    // The header survives the cut, so the full size is still known.
    QCOMPARE(shown.size(), QSize(400, 300));
    // The bottom-right pixel lies past the cut; the test expects it a neutral grey.
    QCOMPARE(shown.pixelColor(399, 299), QColor(128, 128, 128));
}

// Creates the application and runs every private slot of the class as a test.
QTEST_MAIN(PhotoSelectionTest)
#include "PhotoSelectionTest.moc"
