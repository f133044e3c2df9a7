// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanner.h"
#include "Cp1251Codec.h"
#include "FileError.h"
#include "PageDataBlock.h"
#include "TestPhotos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A page whose data block carries comment and, for direction 4, a link to linkPage; cut
// after cutAfter lines counted from the marker.
QByteArray pageText(const QString &comment, const QString &linkPage, int cutAfter = 49) {
    QStringList lines{"<html>", "<!-- DATA"};
    for (int line = 1; line <= 49 && line <= cutAfter; ++line) {
        if (line == 3)
            lines << comment;
        else if (line == 11 || line == 12)
            lines << "100";
        else if (line == 13 + 4)
            lines << linkPage;
        else if (line == 49)
            lines << "-->";
        else
            lines << "0";
    }
    return lines.join("\r\n").toLatin1() + "\r\n";
}

QStringList scanFolder(const QString &folder, const QStringList &photos, const QStringList &pages,
                       PhotoTable &table) {
    QStringList delivered;
    ScanResult result =
        PhotoScanner::scan(folder, photos, pages, {}, [&](int index, DecodedPhoto &&photo) {
            QCOMPARE(photo.imageSize, JpegDecoder::ThumbnailBox);
            delivered << photos.at(index);
        });
    table = std::move(result.table);
    return delivered;
}

// A page whose data block holds links given as "direction page photo-index".
QByteArray linkedPage(const QStringList &links) {
    PhotoRecord record = PhotoRecord::blank();
    for (const QString &link : links) {
        const QStringList parts = link.split(' ');
        const int d = parts.at(0).toInt();
        record.LinkOn[d] = "1";
        record.LinkPage[d] = parts.at(1);
        record.LinkPhoto[d] = parts.at(2);
    }
    return Cp1251Codec::encode(PageDataBlock::write(record, {}, 10, 10).join("\r\n")) + "\r\n";
}

} // namespace

class PhotoScannerTest : public QObject {
    Q_OBJECT

private slots:
    void pairsPhotosWithPages_data();
    void pairsPhotosWithPages();
    void restoresRecordsFromPages();
    void refusedPhotosKeepRecordsAndScanGoesOn();
    void emptyListEmptiesTable();
    void findsLinksByPageNameAndNotesPageFaults();
    void cancelStopsHandingOverAndKeepsEveryRecord_data();
    void cancelStopsHandingOverAndKeepsEveryRecord();
};

void PhotoScannerTest::pairsPhotosWithPages_data() {
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<QStringList>("hasPage");
    QTest::newRow("same base name")
        << QStringList{"a.jpg", "Tree.jpg"} << QStringList{"Tree.htm"} << QStringList{"0", "1"};
    QTest::newRow("letter case kept")
        << QStringList{"Tree.jpg"} << QStringList{"tree.htm"} << QStringList{"0"};
    QTest::newRow("up to the last dot")
        << QStringList{"x.y.jpg", "x.jpg"} << QStringList{"x.y.htm"} << QStringList{"1", "0"};
    QTest::newRow("no dot pairs with no dot")
        << QStringList{"photo", "b.jpg"} << QStringList{"page", "b"} << QStringList{"1", "0"};
    QTest::newRow("two entries, one mark")
        << QStringList{"a.jpg"} << QStringList{"a.htm", "a.html"} << QStringList{"1"};
    QTest::newRow("no pages") << QStringList{"a.jpg", "b.jpg"} << QStringList{}
                              << QStringList{"0", "0"};
}

void PhotoScannerTest::pairsPhotosWithPages() {
    QFETCH(QStringList, photos);
    QFETCH(QStringList, pages);
    QFETCH(QStringList, hasPage);
    QTemporaryDir dir;
    for (const QString &photo : photos)
        writePhoto(dir.path(), photo, QSize(32, 24));
    PhotoTable table;
    table.AddBlankRecord(); // what an earlier scan left

    QCOMPARE(scanFolder(dir.path(), photos, pages, table), photos);
    QCOMPARE(table.count(), photos.size());
    for (int i = 0; i < photos.size(); ++i) {
        // The pages are listed but absent: they mark the photo and restore nothing.
        PhotoRecord expected = PhotoRecord::blank();
        expected.PhotoFile = photos[i];
        expected.HasPage = hasPage[i];
        QCOMPARE(table.at(i), expected);
    }
}

void PhotoScannerTest::restoresRecordsFromPages() {
    QTemporaryDir dir;
    const QStringList photos{"a.jpg", "b.jpg", "c.jpg"};
    for (const QString &photo : photos)
        writePhoto(dir.path(), photo, QSize(32, 24));
    writeFile(dir.path(), "b.htm", pageText("river", "a.htm"));
    writeFile(dir.path(), "c.htm", pageText("bridge", "a.htm", 10)); // cut before the links
    PhotoTable table;
    scanFolder(dir.path(), photos, {"b.htm", "c.htm"}, table);

    QCOMPARE(table.at(0).PhotoComment, QString());
    QCOMPARE(table.at(1).PhotoComment, QStringLiteral("river"));
    QCOMPARE(table.at(1).LinkPage[4], QStringLiteral("a.htm"));
    QCOMPARE(table.at(2).PhotoComment, QStringLiteral("bridge"));
    QCOMPARE(table.at(2).LinkPage[4], QString());
    QCOMPARE(table.at(2).HasPage, QStringLiteral("1"));
}

// Refused photos keep their records and page data in their places; every other photo is
// still delivered, and the result names each refused photo.
void PhotoScannerTest::refusedPhotosKeepRecordsAndScanGoesOn() {
    QTemporaryDir dir;
    const QStringList photos{"a.jpg", "bad.jpg", "c.jpg", "worse.jpg", "e.jpg"};
    for (const QString &photo : photos)
        writePhoto(dir.path(), photo, QSize(32, 24));
    writeFile(dir.path(), "bad.jpg", "not a photo");
    writeFile(dir.path(), "worse.jpg", QByteArray());
    writeFile(dir.path(), "bad.htm", pageText("kept", "a.htm"));
    QStringList delivered;
    QList<int> refused;
    const ScanResult result = PhotoScanner::scan(
        dir.path(), photos, {"bad.htm"}, {},
        [&](int index, DecodedPhoto &&) { delivered << photos.at(index); }, {},
        [&](int index, const FileError &error) {
            QVERIFY(error.message().contains(photos.at(index)));
            refused << index;
        });
    const PhotoTable &table = result.table;
    QCOMPARE(result.refused, (QStringList{"bad.jpg", "worse.jpg"}));
    const QString message = PhotoScanner::refusalMessage(result, int(photos.size()));
    QVERIFY2(message.contains(QDir(dir.path()).filePath("bad.jpg")), qPrintable(message));
    QVERIFY2(message.contains(QDir(dir.path()).filePath("worse.jpg")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Не открыто фотографий: 2 из 5")),
             qPrintable(message));
    // A refused photo has no picture; the others have their own pixel size.
    QCOMPARE(result.pixelSizes.size(), size_t(5));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(result.hasPicture(i), !refused.contains(i));
    QCOMPARE(result.pixelSizes[0], QSize(32, 24));
    QCOMPARE(result.pictureSize(0), QSize(28, 20));
    // A refused photo is laid out as the window's empty preview shows it.
    QCOMPARE(result.pictureSize(1), QSize(158, 119));
    QCOMPARE(delivered, (QStringList{"a.jpg", "c.jpg", "e.jpg"}));
    QCOMPARE(refused, (QList<int>{1, 3}));
    QCOMPARE(table.count(), 5);
    QCOMPARE(table.at(4).PhotoFile, QStringLiteral("e.jpg"));
    QCOMPARE(table.at(1).PhotoFile, QStringLiteral("bad.jpg"));
    QCOMPARE(table.at(1).HasPage, QStringLiteral("1"));
    QCOMPARE(table.at(1).PhotoComment, QStringLiteral("kept"));
    PhotoRecord failed = PhotoRecord::blank();
    failed.PhotoFile = "worse.jpg";
    QCOMPARE(table.at(3), failed);
}

// The pages were written while b.jpg was there (a 0, b 1, c 2, z 3); b.jpg has been deleted.
void PhotoScannerTest::findsLinksByPageNameAndNotesPageFaults() {
    QTemporaryDir dir;
    const QStringList photos{"a.jpg", "c.jpg", "d.jpg", "z.jpg"};
    for (const char *photo : {"a.jpg", "c.jpg", "d.jpg"})
        writePhoto(dir.path(), photo, QSize(32, 24));
    writeFile(dir.path(), "z.jpg", "not a photo");
    writeFile(dir.path(), "a.htm", linkedPage({"5 c.htm 2", "1 b.htm 1"}));
    writeFile(dir.path(), "b.htm", linkedPage({"3 a.htm 0"}));
    writeFile(dir.path(), "c.htm", pageText("bridge", "a.htm", 20));
    writeFile(dir.path(), "d.htm", "<html>hand-made</html>\r\n");
    writeFile(dir.path(), "z.htm", linkedPage({"3 a.htm 7"}));
    writeFile(dir.path(), "index.htm", "<html>the site</html>\r\n");
    const QStringList pages{"a.htm", "b.htm", "c.htm", "d.htm", "index.htm", "z.htm"};
    PhotoTable table;
    // The refused photo is named once every record is in.
    QCOMPARE(scanFolder(dir.path(), photos, pages, table),
             (QStringList{"a.jpg", "c.jpg", "d.jpg"}));

    QCOMPARE(table.at(0).LinkPhoto[5], QStringLiteral("1"));  // c, by its page name
    QCOMPARE(table.at(0).LinkPhoto[1], QStringLiteral("-1")); // b.htm names no photo now
    QCOMPARE(table.at(0).LinkPage[1], QStringLiteral("b.htm"));
    QCOMPARE(table.at(3).LinkPhoto[3], QStringLiteral("0"));
    QCOMPARE(table.at(0).Modified, QStringLiteral("0"));
    QCOMPARE(table.pageFaults().keys(), (QList<int>{1, 2}));
    QCOMPARE(table.pageFaults()[1].page, QStringLiteral("c.htm"));
    QVERIFY(table.pageFaults()[1].reason.contains(QDir(dir.path()).filePath("c.htm")));
    QVERIFY(!table.pageFaults()[1].unreadable);
    QCOMPARE(table.pageFaults()[2].page, QStringLiteral("d.htm"));
    QCOMPARE(table.orphanPages(), QStringList{"b.htm"});

    // The next scan starts from nothing.
    scanFolder(dir.path(), {"a.jpg"}, {"a.htm"}, table);
    QVERIFY(table.pageFaults().isEmpty());
    QCOMPARE(table.orphanPages(), QStringList());
}

void PhotoScannerTest::cancelStopsHandingOverAndKeepsEveryRecord_data() {
    QTest::addColumn<int>("cancelAfter"); // photos handed over before the user cancels
    QTest::addColumn<QStringList>("delivered");
    QTest::addColumn<bool>("whole");
    QTest::newRow("at once") << 0 << QStringList{} << false;
    QTest::newRow("after two") << 2 << QStringList{"a.jpg", "b.jpg"} << false;
    QTest::newRow("after the last") << 4 << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"} << true;
}

// The photos the scan did not get to keep their records and page data, so that the links
// to them and from them stay as the pages have them.
void PhotoScannerTest::cancelStopsHandingOverAndKeepsEveryRecord() {
    QFETCH(int, cancelAfter);
    QFETCH(QStringList, delivered);
    QFETCH(bool, whole);
    QTemporaryDir dir;
    const QStringList photos{"a.jpg", "b.jpg", "c.jpg", "d.jpg"};
    for (const QString &photo : photos)
        writePhoto(dir.path(), photo, QSize(32, 24));
    writeFile(dir.path(), "a.htm", linkedPage({"5 d.htm 3"}));
    writeFile(dir.path(), "d.htm", pageText("tower", "a.htm"));
    QStringList handed;
    const ScanResult result = PhotoScanner::scan(
        dir.path(), photos, {"a.htm", "d.htm"}, {},
        [&](int index, DecodedPhoto &&) { handed << photos.at(index); }, {}, {}, {},
        [&] { return handed.size() >= cancelAfter; });
    const PhotoTable &table = result.table;

    QCOMPARE(!result.cancelled, whole);
    QCOMPARE(handed, delivered);
    for (int photo = 0; photo < photos.size(); ++photo)
        QCOMPARE(result.hasPicture(photo), photo < delivered.size());
    QCOMPARE(table.count(), 4);
    QCOMPARE(table.at(2).PhotoFile, QStringLiteral("c.jpg"));
    QCOMPARE(table.at(3).PhotoFile, QStringLiteral("d.jpg"));
    QCOMPARE(table.at(3).HasPage, QStringLiteral("1"));
    QCOMPARE(table.at(3).PhotoComment, QStringLiteral("tower"));
    QCOMPARE(table.at(0).LinkPhoto[5], QStringLiteral("3"));
}

void PhotoScannerTest::emptyListEmptiesTable() {
    PhotoTable table;
    table.AddBlankRecord();
    QTemporaryDir dir;
    QVERIFY(scanFolder(dir.path(), {}, {"a.htm"}, table).isEmpty());
    QCOMPARE(table.count(), 0);
}

QTEST_GUILESS_MAIN(PhotoScannerTest)
#include "PhotoScannerTest.moc"
