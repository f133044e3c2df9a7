// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGenerator.h"
#include "LinkAreaLayout.h"
#include "PageDataBlock.h"
#include "PageTextFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

class PageGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void fullPage();
    void scriptBlock_data();
    void scriptBlock();
    void noLinks();
    void onlyDiagonalLinks();
    void names_data();
    void names();
    void linkOnMustBeExactlyOne_data();
    void linkOnMustBeExactlyOne();
    void areaCoordinates();
    void savedPageBytesAndReadBack();
};

static const QStringList head{"<HTML>", "<HEAD>", "<META charset=windows-1251>", "</HEAD>",
                              "<BODY>"};
static const QStringList tail{"</BODY>", "</HTML>"};
static const QSize preview(636, 476); // a 640 by 480 photo

static WindowSettings settings() {
    WindowSettings settings;
    settings.LinkPathPrefix = QStringLiteral("walk/");
    return settings;
}

// A photo with every option on and links in all nine directions.
static PhotoRecord linkedEverywhere() {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = QStringLiteral("bridge.jpg");
    record.PhotoComment = QStringLiteral("Мост через реку");
    record.UseScript = record.ShowNavPanel = record.ShowComment = QStringLiteral("1");
    for (int d = 0; d < DirectionCount; ++d) {
        record.LinkPage[d] = QStringLiteral("p%1.htm").arg(d);
        record.LinkPhoto[d] = QString::number(d + 1);
        record.LinkOn[d] = QStringLiteral("1");
    }
    return record;
}

static QStringList generate(const PhotoRecord &record, const WindowSettings &s = settings()) {
    const LinkAreas areas =
        ComputeLinkAreas(preview.width(), preview.height(), linkFlags(record), false, false);
    return PageGenerator::GeneratePage(head, tail, record, s, preview, areas);
}

// The lines between the MAP line and the first AREA line or "</MAP>".
static QStringList scriptLines(const QStringList &page) {
    const qsizetype map = page.indexOf(QRegularExpression("<MAP NAME=.*"));
    qsizetype end = map + 1;
    while (end < page.size() && !page[end].startsWith("<AREA") && page[end] != "</MAP>")
        ++end;
    return page.mid(map + 1, end - map - 1);
}

static QString anchor(int d, const QString &glyph) {
    return QStringLiteral("<a id='p%1' target='I1' href='walk/p%1.htm' style='text-decoration: "
                          "none'>%2</a>")
        .arg(d)
        .arg(glyph);
}

void PageGeneratorTest::fullPage() {
    const PhotoRecord record = linkedEverywhere();
    QStringList expected = head;
    expected << PageDataBlock::write(record, settings(), 638, 478);
    expected << "<IMG SRC='bridge.jpg' WIDTH='638' HEIGHT='478' BORDER=0 ALT='' "
                "USEMAP='#bridge_Map'>"
             << "<MAP NAME='bridge_Map'>"
             << "<script language='JavaScript'>"
             << "<!--"
             << "try"
             << "{"
             << "  try"
             << "  {"
             << "    top.id_Text_comment.innerHTML=\"Мост через реку\";"
             << "  }"
             << "  catch (exception)"
             << "  {};"
             << "  try"
             << "  {"
             << "  top.id_Navigator.innerHTML=\"" + anchor(1, "5") + anchor(3, "3") +
                    anchor(4, "5") + anchor(5, "4") + anchor(7, "6") + "\";"
             << "  }"
             << "  catch (exception)"
             << "  {};"
             << "}"
             << "catch (exception)"
             << "{};"
             << "//-->"
             << "</script>"
             << "<AREA SHAPE='rect' ALT='Влево-вверх' COORDS='2,2,214,160' HREF='p0.htm'>"
             << "<AREA SHAPE='rect' ALT='Вверх' COORDS='214,2,426,160' HREF='p1.htm'>"
             << "<AREA SHAPE='rect' ALT='Вправо-вверх' COORDS='426,2,638,160' HREF='p2.htm'>"
             << "<AREA SHAPE='rect' ALT='Влево' COORDS='2,160,214,318' HREF='p3.htm'>"
             << "<AREA SHAPE='rect' ALT='Вперёд' COORDS='214,160,426,318' HREF='p4.htm'>"
             << "<AREA SHAPE='rect' ALT='Вправо' COORDS='426,160,638,318' HREF='p5.htm'>"
             << "<AREA SHAPE='rect' ALT='Влево-вниз' COORDS='2,318,214,476' HREF='p6.htm'>"
             << "<AREA SHAPE='rect' ALT='Вниз' COORDS='214,318,426,476' HREF='p7.htm'>"
             << "<AREA SHAPE='rect' ALT='Вправо-вниз' COORDS='426,318,638,476' HREF='p8.htm'>"
             << "</MAP>" << tail;
    QCOMPARE(generate(record), expected);
    // Lines 11 and 12 of the data block carry the image size as well.
    QCOMPARE(expected[head.size() + 11], QStringLiteral("638"));
    QCOMPARE(expected[head.size() + 12], QStringLiteral("478"));
}

void PageGeneratorTest::scriptBlock_data() {
    QTest::addColumn<QString>("useScript");
    QTest::addColumn<QString>("showNavPanel");
    QTest::addColumn<QString>("showComment");
    QTest::addColumn<QStringList>("expected");

    const QStringList begin{"<script language='JavaScript'>", "<!--", "try", "{"};
    const QStringList end{"}", "catch (exception)", "{};", "//-->", "</script>"};
    const QStringList comment{
        "  try", "  {", "    top.id_Text_comment.innerHTML=\"\";", "  }", "  catch (exception)",
        "  {};"};
    const QStringList navigation{"  try",
                                 "  {",
                                 "  top.id_Navigator.innerHTML=\"" + anchor(4, "5") + "\";",
                                 "  }",
                                 "  catch (exception)",
                                 "  {};"};
    QTest::newRow("script off, others on") << "0"
                                           << "1"
                                           << "1" << QStringList{};
    QTest::newRow("script \"1 \" is off") << "1 "
                                          << "1"
                                          << "1" << QStringList{};
    QTest::newRow("script only") << "1"
                                 << "0"
                                 << "" << begin + end;
    QTest::newRow("navigation only") << "1"
                                     << "1"
                                     << "0" << begin + navigation + end;
    QTest::newRow("comment only") << "1"
                                  << "0"
                                  << "1" << begin + comment + end;
    QTest::newRow("comment and navigation") << "1"
                                            << "1"
                                            << "1" << begin + comment + navigation + end;
}

void PageGeneratorTest::scriptBlock() {
    QFETCH(QString, useScript);
    QFETCH(QString, showNavPanel);
    QFETCH(QString, showComment);
    QFETCH(QStringList, expected);
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = QStringLiteral("bridge.jpg");
    record.LinkPage[Forward] = QStringLiteral("p4.htm");
    record.LinkOn[Forward] = QStringLiteral("1");
    record.UseScript = useScript;
    record.ShowNavPanel = showNavPanel;
    record.ShowComment = showComment;
    QCOMPARE(scriptLines(generate(record)), expected);
}

void PageGeneratorTest::noLinks() {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = QStringLiteral("bridge.jpg");
    const QStringList page = generate(record);
    const qsizetype map = page.indexOf("<MAP NAME='bridge_Map'>");
    QVERIFY(map > 0);
    QCOMPARE(page.mid(map + 1), QStringList{"</MAP>"} + tail);
}

void PageGeneratorTest::onlyDiagonalLinks() {
    PhotoRecord record = linkedEverywhere();
    for (int d : {Up, Left, Forward, Right, Down})
        record.LinkOn[d] = QStringLiteral("0");
    const QStringList page = generate(record);
    QVERIFY(page.contains("  top.id_Navigator.innerHTML=\"\";"));
    QStringList areas;
    for (const QString &line : page) {
        if (line.startsWith("<AREA"))
            areas << line.section("HREF=", 1);
    }
    QCOMPARE(areas, (QStringList{"'p0.htm'>", "'p2.htm'>", "'p6.htm'>", "'p8.htm'>"}));
}

void PageGeneratorTest::names_data() {
    QTest::addColumn<QString>("photoFile");
    QTest::addColumn<QString>("linkPage");
    QTest::addColumn<QString>("img");
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("navigation");

    QTest::newRow("plain") << "bridge.jpg"
                           << "river.htm"
                           << "<IMG SRC='bridge.jpg' WIDTH='638' HEIGHT='478' BORDER=0 ALT='' "
                              "USEMAP='#bridge_Map'>"
                           << "<MAP NAME='bridge_Map'>"
                           << "<AREA SHAPE='rect' ALT='Вверх' COORDS='214,2,426,160' "
                              "HREF='river.htm'>"
                           << "<a id='river' target='I1' href='walk/river.htm' "
                              "style='text-decoration: none'>5</a>";
    QTest::newRow("no dot") << "bridge"
                            << "river"
                            << "<IMG SRC='bridge' WIDTH='638' HEIGHT='478' BORDER=0 ALT='' "
                               "USEMAP='#_Map'>"
                            << "<MAP NAME='_Map'>"
                            << "<AREA SHAPE='rect' ALT='Вверх' COORDS='214,2,426,160' "
                               "HREF='.htm'>"
                            << "<a id='' target='I1' href='walk/.htm' "
                               "style='text-decoration: none'>5</a>";
    QTest::newRow("several dots")
        << "a.b.jpg"
        << "c.d.htm"
        << "<IMG SRC='a.b.jpg' WIDTH='638' HEIGHT='478' BORDER=0 ALT='' USEMAP='#a.b_Map'>"
        << "<MAP NAME='a.b_Map'>"
        << "<AREA SHAPE='rect' ALT='Вверх' COORDS='214,2,426,160' HREF='c.d.htm'>"
        << "<a id='c.d' target='I1' href='walk/c.d.htm' style='text-decoration: none'>5</a>";
    QTest::newRow("link to another extension")
        << "bridge.jpg"
        << "river.html"
        << "<IMG SRC='bridge.jpg' WIDTH='638' HEIGHT='478' BORDER=0 ALT='' "
           "USEMAP='#bridge_Map'>"
        << "<MAP NAME='bridge_Map'>"
        << "<AREA SHAPE='rect' ALT='Вверх' COORDS='214,2,426,160' HREF='river.htm'>"
        << "<a id='river' target='I1' href='walk/river.htm' style='text-decoration: "
           "none'>5</a>";
}

void PageGeneratorTest::names() {
    QFETCH(QString, photoFile);
    QFETCH(QString, linkPage);
    QFETCH(QString, img);
    QFETCH(QString, map);
    QFETCH(QString, area);
    QFETCH(QString, navigation);

    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = photoFile;
    record.LinkPage[Up] = linkPage;
    record.LinkOn[Up] = QStringLiteral("1");
    record.UseScript = record.ShowNavPanel = QStringLiteral("1");
    const QStringList page = generate(record);
    const qsizetype imgLine = head.size() + PageDataBlock::LineCount;
    QCOMPARE(page[imgLine], img);
    QCOMPARE(page[imgLine + 1], map);
    QVERIFY2(page.contains(area), qPrintable(page.join('\n')));
    QVERIFY(page.contains("  top.id_Navigator.innerHTML=\"" + navigation + "\";"));
}

void PageGeneratorTest::linkOnMustBeExactlyOne_data() {
    QTest::addColumn<QString>("linkOn");
    QTest::addColumn<bool>("linked");
    QTest::newRow("1") << "1" << true;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("-1") << "-1" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("1 with a space") << " 1 " << false;
}

void PageGeneratorTest::linkOnMustBeExactlyOne() {
    QFETCH(QString, linkOn);
    QFETCH(bool, linked);
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = QStringLiteral("bridge.jpg");
    record.UseScript = record.ShowNavPanel = QStringLiteral("1");
    record.LinkPage[Right] = QStringLiteral("river.htm");
    record.LinkOn[Right] = linkOn;
    const QStringList page = generate(record);
    QCOMPARE(page.filter("<AREA").size(), linked ? 1 : 0);
    QCOMPARE(page.filter("href='walk/river.htm'").size(), linked ? 1 : 0);
}

void PageGeneratorTest::areaCoordinates() {
    // The page takes the rectangles it is given, as right and bottom edges.
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = QStringLiteral("x.jpg");
    record.LinkOn[DownLeft] = QStringLiteral("1");
    record.LinkPage[DownLeft] = QStringLiteral("y.htm");
    LinkAreas areas;
    areas[DownLeft] = {true, 10, 20, 30, 40};
    const QStringList page =
        PageGenerator::GeneratePage({}, {}, record, settings(), QSize(100, 50), areas);
    QCOMPARE(page.filter("<AREA"),
             QStringList{"<AREA SHAPE='rect' ALT='Влево-вниз' COORDS='10,20,40,60' "
                         "HREF='y.htm'>"});
    QCOMPARE(page.first(), PageDataBlock::Marker);
    QVERIFY(page.contains("<IMG SRC='x.jpg' WIDTH='102' HEIGHT='52' BORDER=0 ALT='' "
                          "USEMAP='#x_Map'>"));
}

void PageGeneratorTest::savedPageBytesAndReadBack() {
    PhotoRecord record = linkedEverywhere();
    record.PhotoComment = QStringLiteral("Цена 5 € ✓");
    const QStringList page = generate(record);
    QTemporaryDir dir;
    const QString path = dir.filePath("bridge.htm");
    PageTextFile::writeLines(path, page);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.contains("ALT='\xc2\xef\xe5\xf0\xb8\xe4' COORDS='214,160,426,318'"));
    QVERIFY(bytes.contains("\r\n\xd6\xe5\xed\xe0 5 \x88 &#10003;\r\n")); // the data block
    QVERIFY(bytes.endsWith("</BODY>\r\n</HTML>\r\n"));
    QCOMPARE(bytes.count("\r\n"), page.size());
    QCOMPARE(bytes.count('\n'), page.size());

    // Opening the folder again restores the record from the saved page.
    PhotoTable table;
    table.AddBlankRecord();
    table.at(0).PhotoFile = record.PhotoFile;
    PageDataBlock::ReadPageData(dir.path(), record.PhotoFile, 0, table);
    // Characters outside the code page come back as they were typed.
    QCOMPARE(table.at(0), record);
}

QTEST_GUILESS_MAIN(PageGeneratorTest)
#include "PageGeneratorTest.moc"
