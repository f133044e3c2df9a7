// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatcher.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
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

QTEST_GUILESS_MAIN(FolderWatcherTest)
#include "FolderWatcherTest.moc"
