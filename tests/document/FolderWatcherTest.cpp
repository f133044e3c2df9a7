// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatcher.h"
#include "FilePermissionsEnforced.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class FolderWatcherTest : public QObject {
    Q_OBJECT

private slots:
    void reportsChangesByAnotherProgram();
    void ownWritesAreNoChange();
    void photoWrittenInPlace();
    void folderThatCannotBeListedDropsNothing_data();
    void folderThatCannotBeListedDropsNothing();
};

// The system tells of the change; the test waits for the report, not for a time.
void FolderWatcherTest::reportsChangesByAnotherProgram() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("a.htm"), "old");
    FolderWatcher watcher;
    watcher.watch(folder.path(), "*.jpg", "*.htm");
    QSignalSpy changed(&watcher, &FolderWatcher::folderChanged);

    {
        // Edited in place, as some editors save: no folder entry changes.
        QFile page(folder.filePath("a.htm"));
        QVERIFY(page.open(QIODevice::Append));
        page.write(" and more");
    }
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 30000);
    auto changes = changed.takeFirst().at(0).value<FolderChanges>();
    QCOMPARE(changes.changedPages, QStringList{"a.htm"});
    QVERIFY(!changes.photosChanged());

    putFile(folder.filePath("b.jpg"), "a photo");
    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 30000);
    changes = changed.takeFirst().at(0).value<FolderChanges>();
    QCOMPARE(changes.addedPhotos, QStringList{"b.jpg"});
    QVERIFY(changes.changedPages.isEmpty());
}

void FolderWatcherTest::ownWritesAreNoChange() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("a.htm"), "old");
    FolderWatcher watcher;
    watcher.watch(folder.path(), "*.jpg", "*.htm");
    QSignalSpy changed(&watcher, &FolderWatcher::folderChanged);

    putFile(folder.filePath("a.htm"), "written by the program");
    putFile(folder.filePath("b.htm"), "written by the program");
    watcher.acknowledgePage("a.htm");
    watcher.acknowledgePage("b.htm");
    watcher.look();
    QCOMPARE(changed.count(), 0);

    putFile(folder.filePath("c.htm"), "by another program");
    watcher.look();
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).value<FolderChanges>().addedPages, QStringList{"c.htm"});
    // Stopped, it reports nothing.
    watcher.stop();
    QVERIFY(QFile::remove(folder.filePath("c.htm")));
    watcher.look();
    QCOMPARE(changed.count(), 1);
}

// A photo still being copied grows in place, which changes no folder entry: heard only for
// the photos asked for.
void FolderWatcherTest::photoWrittenInPlace() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("a.jpg"), "the first half");
    FolderWatcher watcher;
    watcher.watch(folder.path(), "*.jpg", "*.htm");
    watcher.watchPhotos({"a.jpg"});
    QSignalSpy changed(&watcher, &FolderWatcher::folderChanged);

    {
        QFile photo(folder.filePath("a.jpg"));
        QVERIFY(photo.open(QIODevice::Append));
        photo.write(" and the rest");
    }

    QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 30000);
    const auto changes = changed.takeFirst().at(0).value<FolderChanges>();
    QCOMPARE(changes.changedPhotos, QStringList{"a.jpg"});
    QVERIFY(changes.addedPhotos.isEmpty() && changes.removedPhotos.isEmpty());
}

// Rights taken away for a moment and given back, or the folder moved away and back: the
// looks meanwhile report nothing gone, say once why the folder cannot be read, and look
// again until it can; what changed meanwhile is reported once it can be listed.
void FolderWatcherTest::folderThatCannotBeListedDropsNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("no rights") << "chmod";
    QTest::newRow("moved away") << "rename";
}

void FolderWatcherTest::folderThatCannotBeListedDropsNothing() {
    QFETCH(QString, how);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath("walk");
    QVERIFY(QDir().mkdir(folder));
    putFile(QDir(folder).filePath("a.jpg"), "a photo");
    putFile(QDir(folder).filePath("a.htm"), "a page");
    FolderWatcher watcher;
    watcher.watch(folder, "*.jpg", "*.htm");
    QSignalSpy changed(&watcher, &FolderWatcher::folderChanged);
    QSignalSpy failed(&watcher, &FolderWatcher::listingFailed);
    FilePermissionsEnforced enforced;
    const QString away = root.filePath("away");
    const auto takeAway = [&] {
        if (how == "chmod")
            QVERIFY(QFile::setPermissions(folder, {}));
        else
            QVERIFY(QDir().rename(folder, away));
    };
    const auto giveBack = [&] {
        if (how == "chmod")
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        else
            QVERIFY(QDir().rename(away, folder));
    };
    auto restored = qScopeGuard(giveBack);

    takeAway();
    watcher.look();
    watcher.look();

    QCOMPARE(changed.count(), 0);
    QCOMPARE(failed.count(), 1);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(folder) && message.contains("не удаётся прочитать"),
             qPrintable(message));
    QVERIFY(watcher.isRetrying());

    restored.dismiss();
    giveBack();
    putFile(QDir(folder).filePath("b.jpg"), "added meanwhile");
    watcher.look();
    QVERIFY(!watcher.isRetrying());
    QCOMPARE(changed.count(), 1);
    const auto changes = changed.at(0).at(0).value<FolderChanges>();
    QCOMPARE(changes.addedPhotos, QStringList{"b.jpg"});
    QVERIFY(changes.removedPhotos.isEmpty());
    QVERIFY(changes.removedPages.isEmpty());
}

QTEST_GUILESS_MAIN(FolderWatcherTest)
#include "FolderWatcherTest.moc"
