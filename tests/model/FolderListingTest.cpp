// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListing.h"
#include "TestPhotos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class FolderListingTest : public QObject {
    Q_OBJECT

private slots:
    void namesThatAreNotUtf8AreReportedNotLost();
};

void FolderListingTest::namesThatAreNotUtf8AreReportedNotLost() {
    QTemporaryDir dir;
    writeFile(dir.path(), "ok.jpg", {});
    const RawNamedFile windowsName(dir.path(), "\xc4\xee\xec.JPG"); // "Дом" in windows-1251
    const RawNamedFile otherMask(dir.path(), "\xe0.htm");
    const RawNamedFile hidden(dir.path(), ".\xe0.jpg");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const RawNamedFile inSubfolder(dir.path() + "/folder", "\xe0.jpg");

    QCOMPARE(FolderListing::list(dir.path(), "*.jpg"), QStringList{"ok.jpg"});
    QCOMPARE(FolderListing::unreadableNames(dir.path(), "*.jpg"),
             QStringList{QStringLiteral("\uFFFD\uFFFD\uFFFD.JPG")});
    QCOMPARE(FolderListing::unreadableNames(dir.path(), "*.gif;*.htm"),
             QStringList{QStringLiteral("\uFFFD.htm")});
    QVERIFY(FolderListing::unreadableNames(dir.path(), "").isEmpty());
}

QTEST_GUILESS_MAIN(FolderListingTest)
#include "FolderListingTest.moc"
