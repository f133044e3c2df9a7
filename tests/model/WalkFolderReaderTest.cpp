// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkFolderReader.h"
#include "TestFiles.h"
#include "Direction.h"
#include "FileError.h"
#include "PageDataBlock.h"
#include "PageTextFile.h"
#include "PhotoTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The page of a photo whose block links Right to page, by the photo index it had then.
void writeLinkedPage(const QString &folder, const QString &name, const QString &page,
                     const QString &index, const QString &frameName) {
    PhotoRecord record = PhotoRecord::blank();
    record.LinkOn[Right] = "1";
    record.LinkPage[Right] = page;
    record.LinkPhoto[Right] = index;
    WindowSettings settings;
    settings.FrameName = frameName;
    PageTextFile::writeLines(QDir(folder).filePath(name),
                             PageDataBlock::write(record, settings, 10, 10));
}

} // namespace

class WalkFolderReaderTest : public QObject {
    Q_OBJECT

private slots:
    void readsRecordsPagesAndFaults();
    void readsByTheMasks();
    void unreadableFolderThrows();
};

// The pages were written while b.jpg was there; no photo is decoded, so files that are no
// JPEG at all still get their records.
void WalkFolderReaderTest::readsRecordsPagesAndFaults() {
    QTemporaryDir dir;
    for (const char *photo : {"a.jpg", "c.jpg", "d.jpg"})
        putFile(QDir(dir.path()).filePath(photo), "not decoded");
    writeLinkedPage(dir.path(), "a.htm", "c.htm", "2", "first");
    writeLinkedPage(dir.path(), "b.htm", "a.htm", "0", "orphan");
    writeLinkedPage(dir.path(), "c.htm", "a.htm", "0", "last");
    putFile(QDir(dir.path()).filePath("d.htm"), "<html>hand-made</html>\r\n");
    PhotoTable table;
    table.AddBlankRecord(); // what an earlier read left

    WalkFolderReader::read(dir.path(), table);

    QCOMPARE(table.count(), 3);
    QCOMPARE(table.at(0).PhotoFile, QStringLiteral("a.jpg"));
    QCOMPARE(table.at(2).PhotoFile, QStringLiteral("d.jpg"));
    for (int n = 0; n < 3; ++n)
        QCOMPARE(table.at(n).HasPage, QStringLiteral("1"));
    // Found again by its page name: c.jpg is photo 1 now.
    QCOMPARE(table.at(0).LinkPhoto[Right], QStringLiteral("1"));
    QCOMPARE(table.at(1).LinkPhoto[Right], QStringLiteral("0"));
    // The settings of the last page read.
    QCOMPARE(table.settings().FrameName, QStringLiteral("last"));
    QCOMPARE(table.pageFaults().keys(), QList<int>{2});
    QCOMPARE(table.pageFaults()[2].page, QStringLiteral("d.htm"));
    QVERIFY(!table.pageFaults()[2].unreadable);
    QCOMPARE(table.orphanPages(), QStringList{"b.htm"});
}

void WalkFolderReaderTest::readsByTheMasks() {
    QTemporaryDir dir;
    for (const char *file : {"a.jpeg", "b.JPG", "c.png", "a.html"})
        putFile(QDir(dir.path()).filePath(file), "x");

    PhotoTable table;
    WalkFolderReader::read(dir.path(), table);
    QCOMPARE(table.count(), 2);
    QCOMPARE(table.at(0).HasPage, QStringLiteral("0"));

    WalkFolderReader::read(dir.path(), table, "*.png", "*.html");
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.at(0).PhotoFile, QStringLiteral("c.png"));
    QCOMPARE(table.at(0).HasPage, QStringLiteral("0"));
}

void WalkFolderReaderTest::unreadableFolderThrows() {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("gone");
    PhotoTable table;
    try {
        WalkFolderReader::read(missing, table);
        QFAIL("no error for a missing folder");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(missing), qPrintable(error.message()));
    }
}

QTEST_GUILESS_MAIN(WalkFolderReaderTest)
#include "WalkFolderReaderTest.moc"
