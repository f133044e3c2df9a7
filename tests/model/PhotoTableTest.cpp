// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoTable.h"
#include "FormatError.h"
#include "IndexError.h"
#include "PageNames.h"

#include <QTest>

using namespace pelorin;

class PhotoTableTest : public QObject {
    Q_OBJECT

private slots:
    void newTableHasOneBlankRecord();
    void indexOutsideTable_data();
    void indexOutsideTable();
    void linkPhotoIndex_data();
    void linkPhotoIndex();
    void clearWorkspaceKeepsSettings();
    void pageNames_data();
    void pageNames();
};

void PhotoTableTest::newTableHasOneBlankRecord() {
    // What the window holds before any folder is scanned.
    PhotoTable table;
    table.AddBlankRecord();
    QCOMPARE(table.count(), 1);
    const PhotoRecord &record = table.at(0);

    const QStringList titles{"Влево-вверх", "Вверх",      "Вправо-вверх", "Влево",      "Вперёд",
                             "Вправо",      "Влево-вниз", "Вниз",         "Вправо-вниз"};
    for (int d = 0; d < DirectionCount; ++d) {
        QCOMPARE(record.LinkPage[d], QString());
        QCOMPARE(record.LinkPhoto[d], QStringLiteral("-1"));
        QCOMPARE(record.LinkTitle[d], titles[d]);
        QCOMPARE(record.LinkOn[d], QString());
    }
    QCOMPARE(record.PhotoFile, QString());
    QCOMPARE(record.PhotoComment, QString());
    for (const QString *flag :
         {&record.HasPage, &record.Modified, &record.InvertBorder, &record.UseScript,
          &record.ShowNavPanel, &record.ShowComment, &record.StretchV, &record.StretchH})
        QCOMPARE(*flag, QStringLiteral("0"));

    const WindowSettings &settings = table.settings();
    QCOMPARE(settings.FrameName, QStringLiteral("I1"));
    QCOMPARE(settings.NavLayerId, QStringLiteral("id_Navigator"));
    QCOMPARE(settings.CommentLayerId, QStringLiteral("id_Text_comment"));
    QCOMPARE(settings.LinkPathPrefix, QString());
    QCOMPARE(settings.BorderColorIndex, 0);
}

void PhotoTableTest::indexOutsideTable_data() {
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("index");
    QTest::newRow("no photo current") << 2 << -1;
    QTest::newRow("one past the end") << 2 << 2;
    QTest::newRow("far past the end") << 2 << 57;
    QTest::newRow("empty table") << 0 << 0;
}

void PhotoTableTest::indexOutsideTable() {
    QFETCH(int, records);
    QFETCH(int, index);
    PhotoTable table;
    for (int i = 0; i < records; ++i)
        table.AddBlankRecord();
    const std::vector<PhotoRecord> before(static_cast<size_t>(records), PhotoRecord::blank());

    try {
        table.at(index).PhotoComment = QStringLiteral("lost");
        QFAIL("writing outside the table did not throw");
    } catch (const IndexError &error) {
        QVERIFY2(error.message().contains(QString::number(index)), qPrintable(error.message()));
    }
    const PhotoTable &constTable = table;
    QVERIFY_THROWS_EXCEPTION(IndexError, constTable.at(index));
    QVERIFY_THROWS_EXCEPTION(IndexError, table.linkPhotoIndex(index, 0));

    QCOMPARE(table.count(), records);
    for (int i = 0; i < records; ++i)
        QCOMPARE(table.at(i), PhotoRecord::blank());
}

void PhotoTableTest::linkPhotoIndex_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -100: not a number
    QTest::newRow("no target") << "-1" << -1;
    QTest::newRow("photo 12") << "12" << 12;
    QTest::newRow("empty") << "" << -100;
    QTest::newRow("word") << "abc" << -100;
    QTest::newRow("fraction") << "1.5" << -100;
}

void PhotoTableTest::linkPhotoIndex() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    PhotoTable table;
    table.AddBlankRecord();
    table.at(0).LinkPhoto[DownRight] = text;
    if (expected == -100) {
        QVERIFY_THROWS_EXCEPTION(FormatError, table.linkPhotoIndex(0, DownRight));
        return;
    }
    QCOMPARE(table.linkPhotoIndex(0, DownRight), expected);
}

void PhotoTableTest::clearWorkspaceKeepsSettings() {
    PhotoTable table;
    for (int i = 0; i < 3; ++i)
        table.AddBlankRecord();
    table.settings().FrameName = QStringLiteral("Main");
    table.settings().LinkPathPrefix = QStringLiteral("walk/");
    table.settings().BorderColorIndex = 7;
    const WindowSettings settings = table.settings();

    table.ClearWorkspace();
    QCOMPARE(table.count(), 0);
    QCOMPARE(table.settings(), settings);
    QVERIFY_THROWS_EXCEPTION(IndexError, table.at(0));

    // The table fills again from blank records.
    table.AddBlankRecord();
    QCOMPARE(table.at(0), PhotoRecord::blank());
}

void PhotoTableTest::pageNames_data() {
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("page");
    QTest::newRow("plain") << "IMG_0001.JPG"
                           << "IMG_0001"
                           << "IMG_0001.htm";
    QTest::newRow("several dots") << "a.b.jpg"
                                  << "a.b"
                                  << "a.b.htm";
    QTest::newRow("no dot") << "photo"
                            << ""
                            << ".htm";
    QTest::newRow("dot only at the start") << ".jpg"
                                           << ""
                                           << ".htm";
    QTest::newRow("dot at the end") << "photo."
                                    << "photo"
                                    << "photo.htm";
    // Names that differ only after the last dot share one page.
    QTest::newRow("other extension") << "IMG_0001.jpeg"
                                     << "IMG_0001"
                                     << "IMG_0001.htm";
    QTest::newRow("cyrillic") << "Мост.jpg"
                              << "Мост"
                              << "Мост.htm";
}

void PhotoTableTest::pageNames() {
    QFETCH(QString, photo);
    QFETCH(QString, base);
    QFETCH(QString, page);
    QCOMPARE(pageBaseName(photo), base);
    QCOMPARE(pageFileName(photo), page);
}

QTEST_GUILESS_MAIN(PhotoTableTest)
#include "PhotoTableTest.moc"
