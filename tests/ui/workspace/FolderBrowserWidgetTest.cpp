// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderBrowserWidget.h"
#include "FileError.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace pelorin;

namespace {

void touch(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
}

// A folder of photos and pages named as cameras and users name them.
void makeFolder(const QTemporaryDir &dir) {
    for (const char *name : {"b.jpg", "A.JPG", "c.jpeg", "Zeta.Jpg", "notes.txt", ".hidden.jpg",
                             "Gate.htm", "gate.HTM", "old.html"})
        touch(dir.filePath(name));
    // Folders are never listed as files, even when their names match.
    QDir(dir.path()).mkpath("album.jpg");
    QDir(dir.path()).mkpath("Sub");
    QDir(dir.path()).mkpath(".cache");
}

QLineEdit *edit(FolderBrowserWidget &browser, const char *name) {
    return browser.findChild<QLineEdit *>(QLatin1String(name));
}

QTreeWidgetItem *folderItem(QTreeWidget *folders, const QString &text) {
    const QList<QTreeWidgetItem *> found =
        folders->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.size() == 1 ? found.first() : nullptr;
}

// The events of a real double click: press, release, double click, release. (QTest's own
// double click leaves out the first release, which a tree view takes for a drag.)
void doubleClick(QWidget *viewport, const QPoint &pos) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pos);
    const QPointF local(pos);
    const QPointF global(viewport->mapToGlobal(pos));
    QMouseEvent event(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pos);
}

QStringList itemTexts(const QListWidget *list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class FolderBrowserWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void startsInWorkingDirectory();
    void photoMask_data();
    void photoMask();
    void maskEditRelistsOnlyItsList();
    void showFolderListsWithoutReporting();
    void choiceIsReportedNotShown_data();
    void choiceIsReportedNotShown();
    void missingPathIsNoChoice();
    void typedKeyActivatesSelectedEntry_data();
    void typedKeyActivatesSelectedEntry();
    void doubleClickActivatesEntry();
    void enteringSubfolderAndGoingUp();
    void driveBoxShowsAndChoosesVolume();
};

void FolderBrowserWidgetTest::startsInWorkingDirectory() {
    FolderBrowserWidget browser;
    QCOMPARE(browser.objectName(), QStringLiteral("Panel5"));
    QCOMPARE(browser.shownFolder(), QDir::currentPath());
    QCOMPARE(edit(browser, "Edit2")->text(), QStringLiteral("*.jpg;*.jpeg"));
    QCOMPARE(edit(browser, "Edit3")->text(), QStringLiteral("*.htm"));
}

void FolderBrowserWidgetTest::photoMask_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("default, any case, sorted without case")
        << "*.jpg" << QStringList{"A.JPG", "b.jpg", "Zeta.Jpg"};
    QTest::newRow("two patterns") << "*.jpg;*.JPEG"
                                  << QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"};
    QTest::newRow("spaces and an empty pattern")
        << " *.txt ;; c.* " << QStringList{"c.jpeg", "notes.txt"};
    QTest::newRow("everything but hidden files and folders")
        << "*" << QStringList{"A.JPG",    "b.jpg",     "c.jpeg",   "Gate.htm",
                              "gate.HTM", "notes.txt", "old.html", "Zeta.Jpg"};
    QTest::newRow("empty mask") << "" << QStringList{};
}

void FolderBrowserWidgetTest::photoMask() {
    QFETCH(QString, mask);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());

    QLineEdit *photoMask = edit(browser, "Edit2");
    photoMask->selectAll();
    QTest::keyClick(photoMask, Qt::Key_Delete);
    QTest::keyClicks(photoMask, mask);

    QCOMPARE(browser.photoFiles(), expected);
    QCOMPARE(itemTexts(browser.photoFileList()), expected);
}

void FolderBrowserWidgetTest::maskEditRelistsOnlyItsList() {
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());
    QCOMPARE(browser.pageFiles(), (QStringList{"Gate.htm", "gate.HTM"}));
    QSignalSpy changed(&browser, &FolderBrowserWidget::folderChosen);

    edit(browser, "Edit3")->setText("*.html");
    QCOMPARE(browser.pageFiles(), QStringList{"old.html"});
    QCOMPARE(itemTexts(browser.pageFileList()), QStringList{"old.html"});
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"}));

    edit(browser, "Edit2")->setText("*.jpeg");
    QCOMPARE(browser.photoFiles(), QStringList{"c.jpeg"});
    QCOMPARE(browser.pageFiles(), QStringList{"old.html"});
    QCOMPARE(changed.count(), 0);
}

void FolderBrowserWidgetTest::showFolderListsWithoutReporting() {
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    QSignalSpy chosen(&browser, &FolderBrowserWidget::folderChosen);
    const QString folder = QDir(dir.path()).absolutePath();

    browser.showFolder(dir.path() + "/Sub/..");
    QCOMPARE(browser.shownFolder(), folder);
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"}));

    // The same folder again re-reads it.
    touch(dir.filePath("d.jpg"));
    touch(dir.filePath("d.htm"));
    browser.showFolder(folder);
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "d.jpg", "Zeta.Jpg"}));
    QCOMPARE(browser.pageFiles(), (QStringList{"d.htm", "Gate.htm", "gate.HTM"}));

    // A page written since: only the page list is re-read.
    touch(dir.filePath("e.htm"));
    touch(dir.filePath("e.jpg"));
    browser.rereadPages();
    QCOMPARE(browser.pageFiles(), (QStringList{"d.htm", "e.htm", "Gate.htm", "gate.HTM"}));
    QCOMPARE(itemTexts(browser.pageFileList()), browser.pageFiles());
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "d.jpg", "Zeta.Jpg"}));
    QCOMPARE(chosen.count(), 0);
}

void FolderBrowserWidgetTest::choiceIsReportedNotShown_data() {
    QTest::addColumn<QString>("path");   // in the temporary folder
    QTest::addColumn<QString>("folder"); // meant, in the temporary folder
    QTest::newRow("folder") << "Sub/.."
                            << "";
    // The open commands pass the chosen file: its folder is meant.
    QTest::newRow("file") << "Sub/../b.jpg"
                          << "";
    QTest::newRow("subfolder") << "album.jpg"
                               << "album.jpg";
    // The folder shown is chosen again, as the load command does.
    QTest::newRow("folder shown") << "Sub/"
                                  << "Sub";
}

void FolderBrowserWidgetTest::choiceIsReportedNotShown() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QTemporaryDir dir;
    makeFolder(dir);
    const QString root = QDir(dir.path()).absolutePath();
    const QString meant = folder.isEmpty() ? root : root + '/' + folder;
    FolderBrowserWidget browser;
    browser.showFolder(root + "/Sub");
    QSignalSpy chosen(&browser, &FolderBrowserWidget::folderChosen);

    browser.chooseFolder(root + '/' + path);
    QCOMPARE(chosen, (QList<QList<QVariant>>{{meant}}));
    // Whoever loads the folder has the browser show it; nobody did.
    QCOMPARE(browser.shownFolder(), root + "/Sub");
    QCOMPARE(browser.photoFiles(), QStringList{});
}

void FolderBrowserWidgetTest::missingPathIsNoChoice() {
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());
    QSignalSpy chosen(&browser, &FolderBrowserWidget::folderChosen);

    QVERIFY_THROWS_EXCEPTION(FileError, browser.chooseFolder(dir.filePath("gone")));
    QVERIFY_THROWS_EXCEPTION(FileError, FolderBrowserWidget::folderOf(dir.filePath("gone/a.jpg")));
    QCOMPARE(chosen.count(), 0);
    QCOMPARE(browser.shownFolder(), QDir(dir.path()).absolutePath());
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"}));
}

void FolderBrowserWidgetTest::typedKeyActivatesSelectedEntry_data() {
    QTest::addColumn<bool>("pages");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("selectedAfter");
    // The list still gets the key: typing a letter moves to the entry it starts.
    QTest::newRow("photo, letter") << false << 0 << int(Qt::Key_Z) << 0 << 3;
    QTest::newRow("photo, Enter") << false << 1 << int(Qt::Key_Return) << 1 << 1;
    QTest::newRow("photo, none selected") << false << -1 << int(Qt::Key_B) << -1 << 1;
    QTest::newRow("page, letter") << true << 1 << int(Qt::Key_X) << 1 << 1;
}

void FolderBrowserWidgetTest::typedKeyActivatesSelectedEntry() {
    QFETCH(bool, pages);
    QFETCH(int, selected);
    QFETCH(int, key);
    QFETCH(int, expected);
    QFETCH(int, selectedAfter);
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());
    browser.show();
    QListWidget *list = pages ? browser.pageFileList() : browser.photoFileList();
    QSignalSpy photo(&browser, &FolderBrowserWidget::photoFileActivated);
    QSignalSpy page(&browser, &FolderBrowserWidget::pageFileActivated);
    list->setFocus();
    list->setCurrentRow(selected);

    // Moving without typing opens nothing.
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(photo.count() + page.count(), 0);
    list->setCurrentRow(selected);

    QTest::keyClick(list, Qt::Key(key));
    QSignalSpy &activated = pages ? page : photo;
    QCOMPARE(activated, (QList<QList<QVariant>>{{expected}}));
    QCOMPARE((pages ? photo : page).count(), 0);
    QCOMPARE(list->currentRow(), selectedAfter);
}

void FolderBrowserWidgetTest::doubleClickActivatesEntry() {
    QTemporaryDir dir;
    makeFolder(dir);
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());
    browser.resize(345, 210);
    browser.show();
    QSignalSpy photo(&browser, &FolderBrowserWidget::photoFileActivated);
    QSignalSpy page(&browser, &FolderBrowserWidget::pageFileActivated);

    for (QListWidget *list : {browser.photoFileList(), browser.pageFileList()}) {
        const QPoint second = list->visualItemRect(list->item(1)).center();
        doubleClick(list->viewport(), second);
    }
    QCOMPARE(photo, (QList<QList<QVariant>>{{1}}));
    QCOMPARE(page, (QList<QList<QVariant>>{{1}}));
}

void FolderBrowserWidgetTest::enteringSubfolderAndGoingUp() {
    QTemporaryDir dir;
    makeFolder(dir);
    touch(dir.filePath("Sub/inner.jpg"));
    touch(dir.filePath("Sub/inner.htm"));
    const QString folder = QDir(dir.path()).absolutePath();
    FolderBrowserWidget browser;
    browser.showFolder(folder);
    browser.resize(345, 400);
    browser.show();
    auto *folders = browser.findChild<QTreeWidget *>("DirectoryListBox1");
    QVERIFY(folders);
    QSignalSpy changed(&browser, &FolderBrowserWidget::folderChosen);

    // Hidden folders are left out; a folder named like a photo is a folder.
    QVERIFY(!folderItem(folders, ".cache"));
    QVERIFY(folderItem(folders, "album.jpg"));
    QTreeWidgetItem *sub = folderItem(folders, "Sub");
    QVERIFY(sub);
    const QPoint subPoint = folders->visualItemRect(sub).center();

    // Not loaded (the user kept unsaved work, say): the list stays on the folder shown.
    doubleClick(folders->viewport(), subPoint);
    QCOMPARE(changed, (QList<QList<QVariant>>{{folder + "/Sub"}}));
    QCOMPARE(browser.shownFolder(), folder);
    QCOMPARE(folders->currentItem()->text(0), QFileInfo(folder).fileName());
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"}));

    // Loaded, as the window has the browser show the folder it loads.
    connect(&browser, &FolderBrowserWidget::folderChosen, &browser,
            &FolderBrowserWidget::showFolder);
    changed.clear();
    doubleClick(folders->viewport(), subPoint);
    QCOMPARE(browser.shownFolder(), folder + "/Sub");
    QCOMPARE(changed, (QList<QList<QVariant>>{{folder + "/Sub"}}));
    QCOMPARE(browser.photoFiles(), QStringList{"inner.jpg"});
    QCOMPARE(browser.pageFiles(), QStringList{"inner.htm"});
    QCOMPARE(folders->currentItem()->text(0), QStringLiteral("Sub"));

    // The folders along the path lead back up; Enter works as a double click.
    QTreeWidgetItem *parent = folderItem(folders, QFileInfo(folder).fileName());
    QVERIFY(parent);
    folders->setFocus();
    folders->setCurrentItem(parent);
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(browser.shownFolder(), folder);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(browser.photoFiles(), (QStringList{"A.JPG", "b.jpg", "c.jpeg", "Zeta.Jpg"}));

    // The folder shown is no change.
    folders->setCurrentItem(folderItem(folders, QFileInfo(folder).fileName()));
    QTest::keyClick(folders, Qt::Key_Return);
    QCOMPARE(changed.count(), 2);
}

void FolderBrowserWidgetTest::driveBoxShowsAndChoosesVolume() {
    QTemporaryDir dir;
    FolderBrowserWidget browser;
    browser.showFolder(dir.path());
    auto *drives = browser.findChild<QComboBox *>("DriveComboBox1");
    QVERIFY(drives);
    QVERIFY(drives->count() > 0);
    const QString root = drives->currentData().toString();
    QVERIFY2(QDir(dir.path()).absolutePath().startsWith(root), qPrintable(root));
    QSignalSpy changed(&browser, &FolderBrowserWidget::folderChosen);

    // Refused, the browser stays; loaded, it shows the volume's root.
    emit drives->activated(drives->currentIndex());
    QCOMPARE(browser.shownFolder(), QDir(dir.path()).absolutePath());
    QCOMPARE(changed, (QList<QList<QVariant>>{{root}}));
    QCOMPARE(drives->currentData().toString(), root);
    connect(&browser, &FolderBrowserWidget::folderChosen, &browser,
            &FolderBrowserWidget::showFolder);
    changed.clear();
    emit drives->activated(drives->currentIndex());
    QCOMPARE(browser.shownFolder(), root);
    QCOMPARE(changed, (QList<QList<QVariant>>{{root}}));
    QCOMPARE(drives->currentData().toString(), root);
}

QTEST_MAIN(FolderBrowserWidgetTest)
#include "FolderBrowserWidgetTest.moc"
