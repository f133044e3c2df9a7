// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkDocument.h"
#include "FileError.h"
#include "FolderFixture.h"
#include "IndexError.h"
#include "TestFiles.h"
#include "WorkReload.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <algorithm>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Each field of actual that differs from expected, for the failure message.
QString differences(const PhotoRecord &actual, const PhotoRecord &expected) {
    QStringList found;
    const auto field = [&found](const QString &name, const QString &a, const QString &e) {
        if (a != e)
            found << QStringLiteral("%1 is «%2», expected «%3»").arg(name, a, e);
    };
    for (int d = 0; d < DirectionCount; ++d) {
        const QString n = QString::number(d);
        field("LinkPage[" + n + "]", actual.LinkPage[d], expected.LinkPage[d]);
        field("LinkPhoto[" + n + "]", actual.LinkPhoto[d], expected.LinkPhoto[d]);
        field("LinkTitle[" + n + "]", actual.LinkTitle[d], expected.LinkTitle[d]);
        field("LinkOn[" + n + "]", actual.LinkOn[d], expected.LinkOn[d]);
    }
    field("PhotoFile", actual.PhotoFile, expected.PhotoFile);
    field("PhotoComment", actual.PhotoComment, expected.PhotoComment);
    field("HasPage", actual.HasPage, expected.HasPage);
    field("Modified", actual.Modified, expected.Modified);
    field("InvertBorder", actual.InvertBorder, expected.InvertBorder);
    field("UseScript", actual.UseScript, expected.UseScript);
    field("ShowNavPanel", actual.ShowNavPanel, expected.ShowNavPanel);
    field("ShowComment", actual.ShowComment, expected.ShowComment);
    field("StretchV", actual.StretchV, expected.StretchV);
    field("StretchH", actual.StretchH, expected.StretchH);
    return found.join(QStringLiteral("; "));
}

std::vector<PhotoRecord> records(const WalkDocument &document) {
    std::vector<PhotoRecord> all;
    for (int i = 0; i < document.table().count(); ++i)
        all.push_back(document.record(i));
    return all;
}

// The Modified flags of every photo, one character each.
QString modifiedFlags(const WalkDocument &document) {
    QString flags;
    for (int i = 0; i < document.table().count(); ++i)
        flags += document.record(i).Modified;
    return flags;
}

// InvertBorder, UseScript, ShowNavPanel and ShowComment, one character each.
QString optionFlags(const PhotoRecord &record) {
    return record.InvertBorder + record.UseScript + record.ShowNavPanel + record.ShowComment;
}

void setOptionFlags(PhotoRecord &record, const QString &flags) {
    record.InvertBorder = flags.mid(0, 1);
    record.UseScript = flags.mid(1, 1);
    record.ShowNavPanel = flags.mid(2, 1);
    record.ShowComment = flags.mid(3, 1);
}

// Photo 'photo' links 'direction' to target, as a page read from the disk would have it.
void putLink(PhotoTable &table, int photo, int direction, int target) {
    PhotoRecord &record = table.at(photo);
    record.LinkOn[direction] = QStringLiteral("1");
    record.LinkPhoto[direction] = QString::number(target);
    record.LinkPage[direction] = QFileInfo(table.at(target).PhotoFile).completeBaseName() + ".htm";
}

// A photo of 104 by 84 pixels, whose picture on its page is 100 by 80.
const QSize PixelSize(104, 84);
// The picture line of a page of a.jpg, b.jpg, c.jpg with a picture of PixelSize.
const QString ImageLineA =
    QStringLiteral("<IMG SRC='a.jpg' WIDTH='102' HEIGHT='82' BORDER=0 ALT='' USEMAP='#a_Map'>");
const QString ImageLineB =
    QStringLiteral("<IMG SRC='b.jpg' WIDTH='102' HEIGHT='82' BORDER=0 ALT='' USEMAP='#b_Map'>");

} // namespace

#define COMPARE_RECORD(actual, expected)                                                           \
    QVERIFY2((actual) == (expected), qPrintable(differences((actual), (expected))))

#define COMPARE_RECORDS(actual, expected)                                                          \
    do {                                                                                           \
        const std::vector<PhotoRecord> a_ = (actual);                                              \
        const std::vector<PhotoRecord> e_ = (expected);                                            \
        QCOMPARE(a_.size(), e_.size());                                                            \
        for (size_t i_ = 0; i_ < a_.size(); ++i_)                                                  \
            QVERIFY2(a_[i_] == e_[i_], qPrintable(QStringLiteral("photo %1: ").arg(i_) +           \
                                                  differences(a_[i_], e_[i_])));                   \
    } while (false)

class WalkDocumentTest : public QObject {
    Q_OBJECT

private:
    // Blank records for files with edit made to them, loaded from folder as a scan gives
    // them; the first photos get pictures of the pixel sizes.
    static void load(WalkDocument &document, const QStringList &files,
                     const QString &folder = QStringLiteral("walk"),
                     std::vector<QSize> sizes = {PixelSize, PixelSize, PixelSize},
                     const std::function<void(PhotoTable &)> &edit = {});

private slots:
    void setLink_data();
    void setLink();
    void setLinkReplacesALink();
    void setLinksIsOneStepWithoutReturnLinks();
    void selectedPhotos_data();
    void selectedPhotos();
    void selectionForgottenWithTheFolder();
    void setLinkToFileWithLineBreak_data();
    void setLinkToFileWithLineBreak();
    void setLinkTargetOutsideTable_data();
    void setLinkTargetOutsideTable();
    void photoOutsideTable_data();
    void photoOutsideTable();
    void directionOutsideGrid_data();
    void directionOutsideGrid();
    void addReturnLinkDirectionOutsideGrid_data();
    void addReturnLinkDirectionOutsideGrid();
    void removeLink_data();
    void removeLink();
    void setStretch_data();
    void setStretch();
    void setComment_data();
    void setComment();
    void setOption_data();
    void setOption();
    void setSettingTexts_data();
    void setSettingTexts();
    void settingsThatMarkNothing_data();
    void settingsThatMarkNothing();
    void addReturnLink_data();
    void addReturnLink();
    void addReturnLinkChangesNothing_data();
    void addReturnLinkChangesNothing();
    void noCurrentPhotoEmptiesPageText();
    void setPageText_data();
    void setPageText();
    void showPageTextMarksNothing();
    void reveal_data();
    void reveal();
    void hasOpenPhoto_data();
    void hasOpenPhoto();
    void clearForgetsTheWork();
    void readPageText_data();
    void readPageText();
    void readMissingPage();
    void readPageGoneSinceLoad();
    void readPageTooLargeToShow_data();
    void readPageTooLargeToShow();
    void generatePage_data();
    void generatePage();
    void previewSizeKeepsThePhotoOpenLast_data();
    void previewSizeKeepsThePhotoOpenLast();
    void savePage();
    void savePageText_data();
    void savePageText();
    void savePageFailure();
    void savePageWithoutFolder();
    void saveAll();
    void hasUnsavedWork();
    void restoreBringsBackTheWholeRecord();
    void restoreKeepsHasPage_data();
    void restoreKeepsHasPage();
    void restoreAcrossSave();
    void restoreSettings();
    void reloadPageLeavesNoStepToBringBackItsEdits_data();
    void reloadPageLeavesNoStepToBringBackItsEdits();
    void historyKeptOverANewListing_data();
    void historyKeptOverANewListing();
};

void WalkDocumentTest::load(WalkDocument &document, const QStringList &files, const QString &folder,
                            std::vector<QSize> sizes,
                            const std::function<void(PhotoTable &)> &edit) {
    ScanResult scan;
    for (const QString &file : files) {
        scan.table.AddBlankRecord();
        scan.table.at(scan.table.count() - 1).PhotoFile = file;
    }
    if (edit)
        edit(scan.table);
    sizes.resize(std::min(sizes.size(), size_t(files.size())));
    scan.pixelSizes = std::move(sizes);
    document.load(folder, std::move(scan));
}

void WalkDocumentTest::setLink_data() {
    QTest::addColumn<int>("photo");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("linkPhoto");
    QTest::addColumn<QString>("linkPage");
    QTest::newRow("up from a to b") << 0 << int(Up) << 1 << "1"
                                    << "b.htm";
    QTest::newRow("forward from b to c.d") << 1 << int(Forward) << 2 << "2"
                                           << "c.d.htm";
    QTest::newRow("down-right from c.d to a") << 2 << int(DownRight) << 0 << "0"
                                              << "a.htm";
    // A page linking to itself would lead the visitor nowhere: refused, nothing changes.
    QTest::newRow("up-left from a to itself") << 0 << int(UpLeft) << 0 << ""
                                              << "";
    QTest::newRow("down-right from c.d to itself") << 2 << int(DownRight) << 2 << ""
                                                   << "";
}

void WalkDocumentTest::setLink() {
    QFETCH(int, photo);
    QFETCH(int, direction);
    QFETCH(int, target);
    QFETCH(QString, linkPhoto);
    QFETCH(QString, linkPage);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.d.jpg"});
    std::vector<PhotoRecord> expected = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    const bool made = document.setLink(photo, direction, target);

    QCOMPARE(made, !linkPage.isEmpty());
    if (!made) {
        COMPARE_RECORDS(records(document), expected);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(document.history().count(), 0);
        return;
    }
    QCOMPARE(document.history().count(), 1);
    PhotoRecord &record = expected[size_t(photo)];
    record.LinkOn[direction] = "1";
    record.LinkPhoto[direction] = linkPhoto;
    record.LinkPage[direction] = linkPage;
    record.Modified = "1";
    COMPARE_RECORDS(records(document), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), photo);
}

// Proposed links are made as they stand: one step for all, no return link even where every
// link gets one, a name no page can carry left out with its message.
void WalkDocumentTest::selectedPhotos_data() {
    QTest::addColumn<std::vector<int>>("chosen");
    QTest::addColumn<std::vector<int>>("expected");
    QTest::newRow("in order") << std::vector<int>{0, 2} << std::vector<int>{0, 2};
    QTest::newRow("sorted, once each") << std::vector<int>{3, 1, 3, 0} << std::vector<int>{0, 1, 3};
    QTest::newRow("outside the table") << std::vector<int>{-1, 2, 4, 7} << std::vector<int>{2};
    QTest::newRow("none") << std::vector<int>{} << std::vector<int>{};
}

void WalkDocumentTest::selectedPhotos() {
    QFETCH(std::vector<int>, chosen);
    QFETCH(std::vector<int>, expected);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    QSignalSpy changed(&document, &WalkDocument::selectionChanged);
    document.setSelectedPhotos(chosen);
    QCOMPARE(document.selectedPhotos(), expected);
    QCOMPARE(changed.count(), expected.empty() ? 0 : 1);
    // The same selection again is no change; nor is it an edit.
    document.setSelectedPhotos(expected);
    QCOMPARE(changed.count(), expected.empty() ? 0 : 1);
    QCOMPARE(document.history().count(), 0);
}

void WalkDocumentTest::selectionForgottenWithTheFolder() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    document.setSelectedPhotos({0, 1});
    QSignalSpy changed(&document, &WalkDocument::selectionChanged);
    document.clear();
    QCOMPARE(document.selectedPhotos(), std::vector<int>());
    QCOMPARE(changed.count(), 1);
}

void WalkDocumentTest::setLinksIsOneStepWithoutReturnLinks() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c\nd.jpg"});
    document.setCurrentPhoto(-1);
    document.setAlwaysAddReturnLinks(true);
    const std::vector<PhotoRecord> before = records(document);
    std::vector<PhotoRecord> expected = before;
    QString failure;

    const int made = document.setLinks({{0, Right, 1, 0.9}, {1, Up, 0, 0.5}, {1, Right, 2, 0.7}},
                                       "предложенные связи", failure);

    QCOMPARE(made, 2);
    QVERIFY2(failure.contains("c⏎d.jpg"), qPrintable(failure));
    expected[0].LinkOn[Right] = "1";
    expected[0].LinkPhoto[Right] = "1";
    expected[0].LinkPage[Right] = "b.htm";
    expected[0].Modified = "1";
    expected[1].LinkOn[Up] = "1";
    expected[1].LinkPhoto[Up] = "0";
    expected[1].LinkPage[Up] = "a.htm";
    expected[1].Modified = "1";
    COMPARE_RECORDS(records(document), expected);
    QCOMPARE(document.history().count(), 1);
    QCOMPARE(document.history().undoText(), "предложенные связи");

    document.history().undo();
    COMPARE_RECORDS(records(document), before);
}

void WalkDocumentTest::setLinkReplacesALink() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.d.jpg"});
    reloadWork(document, [](PhotoTable &table) {
        putLink(table, 0, Right, 1);
        table.at(0).LinkTitle[Right] = "К мосту";
    });
    PhotoRecord expected = document.record(0);

    document.setLink(0, Right, 2);

    // The title is the user's and stays.
    expected.LinkPhoto[Right] = "2";
    expected.LinkPage[Right] = "c.d.htm";
    expected.Modified = "1";
    COMPARE_RECORD(document.record(0), expected);
}

void WalkDocumentTest::setLinkToFileWithLineBreak_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("named");
    QTest::newRow("LF") << "b\nc.jpg"
                        << "«b⏎c.jpg»";
    QTest::newRow("CR") << "b\rc.jpg"
                        << "«b⏎c.jpg»";
    QTest::newRow("CR LF at the end") << "b.jpg\r\n"
                                      << "«b.jpg⏎⏎»";
}

void WalkDocumentTest::setLinkToFileWithLineBreak() {
    QFETCH(QString, file);
    QFETCH(QString, named);
    WalkDocument document;
    load(document, {"a.jpg", file});
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    try {
        document.setLink(0, Right, 1);
        QFAIL("no FileError");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(named), qPrintable(error.message()));
    }
    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::setLinkTargetOutsideTable_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("target");
    QTest::newRow("target below 0") << int(Right) << -1;
    QTest::newRow("target past the table") << int(Right) << 3;
    QTest::newRow("target past the table, direction outside") << 9 << 3;
}

void WalkDocumentTest::setLinkTargetOutsideTable() {
    QFETCH(int, direction);
    QFETCH(int, target);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QVERIFY_THROWS_EXCEPTION(IndexError, document.setLink(0, direction, target));

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::photoOutsideTable_data() {
    QTest::addColumn<QString>("verb");
    QTest::addColumn<int>("photo");
    QTest::addColumn<int>("direction");
    for (const char *verb :
         {"setLink", "removeLink", "setStretch", "setComment", "setOption", "addReturnLink"}) {
        QTest::addRow("%s, photo -1", verb) << QString(verb) << -1 << int(Right);
        QTest::addRow("%s, photo 3", verb) << QString(verb) << 3 << int(Right);
    }
    // The photo is checked first.
    for (const char *verb : {"setLink", "removeLink", "addReturnLink"})
        QTest::addRow("%s, photo 3, direction 9", verb) << QString(verb) << 3 << 9;
}

void WalkDocumentTest::photoOutsideTable() {
    QFETCH(QString, verb);
    QFETCH(int, photo);
    QFETCH(int, direction);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    const auto call = [&] {
        if (verb == "setLink")
            document.setLink(photo, direction, 1);
        else if (verb == "removeLink")
            document.removeLink(photo, direction);
        else if (verb == "setStretch")
            document.setStretch(photo, WalkDocument::Stretch::Vertical, true);
        else if (verb == "setComment")
            document.setComment(photo, "x");
        else if (verb == "setOption")
            document.setOption(photo, WalkDocument::Option::UseScript, true);
        else
            document.addReturnLink(photo, direction);
    };
    QVERIFY_THROWS_EXCEPTION(IndexError, call());

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::directionOutsideGrid_data() {
    QTest::addColumn<int>("direction");
    QTest::newRow("-1") << -1;
    QTest::newRow("9") << 9;
}

void WalkDocumentTest::directionOutsideGrid() {
    QFETCH(int, direction);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.setLink(0, direction, 1);
    document.removeLink(0, direction);

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::addReturnLinkDirectionOutsideGrid_data() {
    directionOutsideGrid_data();
}

void WalkDocumentTest::addReturnLinkDirectionOutsideGrid() {
    QFETCH(int, direction);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    // Links titled "1", as a user may number them, and each leading to b.
    reloadWork(document, [](PhotoTable &table) {
        for (int d = 0; d < DirectionCount; ++d) {
            putLink(table, 0, d, 1);
            table.at(0).LinkTitle[d] = "1";
        }
    });
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QCOMPARE(document.addReturnLink(0, direction), -1);

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::removeLink_data() {
    QTest::addColumn<int>("direction");
    QTest::newRow("up-left") << int(UpLeft);
    QTest::newRow("forward") << int(Forward);
    QTest::newRow("down-right") << int(DownRight);
}

void WalkDocumentTest::removeLink() {
    QFETCH(int, direction);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    reloadWork(document, [&](PhotoTable &table) {
        putLink(table, 0, direction, 1);
        putLink(table, 0, Down, 1);
    });
    std::vector<PhotoRecord> expected = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.removeLink(0, direction);

    // The page name stays; the other link too.
    expected[0].LinkOn[direction] = "0";
    expected[0].LinkPhoto[direction] = "-1";
    expected[0].LinkPage[direction] = "b.htm";
    expected[0].Modified = "1";
    COMPARE_RECORDS(records(document), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);
}

void WalkDocumentTest::setStretch_data() {
    QTest::addColumn<int>("stretch");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("vertical");
    QTest::addColumn<QString>("horizontal");
    const int v = int(WalkDocument::Stretch::Vertical);
    const int h = int(WalkDocument::Stretch::Horizontal);
    // Each row starts from both flags the other way.
    QTest::newRow("vertical on") << v << true << "1"
                                 << "0";
    QTest::newRow("vertical off") << v << false << "0"
                                  << "1";
    QTest::newRow("horizontal on") << h << true << "0"
                                   << "1";
    QTest::newRow("horizontal off") << h << false << "1"
                                    << "0";
}

void WalkDocumentTest::setStretch() {
    QFETCH(int, stretch);
    QFETCH(bool, on);
    QFETCH(QString, vertical);
    QFETCH(QString, horizontal);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    reloadWork(document, [&](PhotoTable &table) {
        PhotoRecord &record = table.at(1);
        record.StretchV = record.StretchH = on ? "0" : "1";
    });
    PhotoRecord expected = document.record(1);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.setStretch(1, WalkDocument::Stretch(stretch), on);

    expected.StretchV = vertical;
    expected.StretchH = horizontal;
    expected.Modified = "1";
    COMPARE_RECORD(document.record(1), expected);
    QCOMPARE(document.record(0).Modified, "0");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
}

void WalkDocumentTest::setComment_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << "Мост через реку"
                           << "Мост через реку";
    QTest::newRow("double quotes") << "Он сказал \"да\""
                                   << "Он сказал 'да'";
    QTest::newRow("backslashes") << "C:\\Фото\\a.jpg"
                                 << "C:/Фото/a.jpg";
    QTest::newRow("single quote and slash kept") << "it's 1/2"
                                                 << "it's 1/2";
    QTest::newRow("all together") << "\"\\\"\\"
                                  << "'/'/";
    QTest::newRow("empty") << ""
                           << "";
}

void WalkDocumentTest::setComment() {
    QFETCH(QString, text);
    QFETCH(QString, stored);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    reloadWork(document, [](PhotoTable &table) { table.at(0).PhotoComment = "old"; });
    PhotoRecord expected = document.record(0);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QCOMPARE(document.setComment(0, text), stored);

    expected.PhotoComment = stored;
    expected.Modified = "1";
    COMPARE_RECORD(document.record(0), expected);
    QCOMPARE(changed.count(), 1);
}

void WalkDocumentTest::setOption_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("on");
    // InvertBorder, UseScript, ShowNavPanel and ShowComment before and after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const int invert = int(WalkDocument::Option::InvertBorder);
    const int script = int(WalkDocument::Option::UseScript);
    const int panel = int(WalkDocument::Option::ShowNavPanel);
    const int comment = int(WalkDocument::Option::ShowComment);
    QTest::newRow("invert border on") << invert << true << "0000"
                                      << "1000";
    QTest::newRow("invert border off") << invert << false << "1111"
                                       << "0111";
    QTest::newRow("script on") << script << true << "0000"
                               << "0100";
    QTest::newRow("script off clears panel and comment") << script << false << "1111"
                                                         << "1000";
    QTest::newRow("script off, panel and comment off") << script << false << "0100"
                                                       << "0000";
    QTest::newRow("navigation panel on") << panel << true << "0100"
                                         << "0110";
    QTest::newRow("navigation panel off") << panel << false << "1111"
                                          << "1101";
    QTest::newRow("comment on") << comment << true << "0110"
                                << "0111";
    QTest::newRow("comment off") << comment << false << "1111"
                                 << "1110";
}

void WalkDocumentTest::setOption() {
    QFETCH(int, option);
    QFETCH(bool, on);
    QFETCH(QString, before);
    QFETCH(QString, after);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    reloadWork(document, [&](PhotoTable &table) { setOptionFlags(table.at(0), before); });
    PhotoRecord expected = document.record(0);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.setOption(0, WalkDocument::Option(option), on);

    QCOMPARE(optionFlags(document.record(0)), after);
    setOptionFlags(expected, after);
    expected.Modified = "1";
    COMPARE_RECORD(document.record(0), expected);
    QCOMPARE(changed.count(), 1);
}

void WalkDocumentTest::setSettingTexts_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("modified");
    QTest::newRow("photo 1 current") << 1 << "010";
    QTest::newRow("photo 0 current") << 0 << "100";
    QTest::newRow("no current photo") << -1 << "000";
    QTest::newRow("current photo past the table") << 3 << "000";
}

void WalkDocumentTest::setSettingTexts() {
    QFETCH(int, current);
    QFETCH(QString, modified);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    document.setCurrentPhoto(current);
    QSignalSpy settingsChanged(&document, &WalkDocument::settingsChanged);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.setSettingTexts("main", "nav", "note", "../walk/");

    QCOMPARE(document.settings().FrameName, "main");
    QCOMPARE(document.settings().NavLayerId, "nav");
    QCOMPARE(document.settings().CommentLayerId, "note");
    QCOMPARE(document.settings().LinkPathPrefix, "../walk/");
    QCOMPARE(modifiedFlags(document), modified);
    QCOMPARE(settingsChanged.count(), 1);
    QCOMPARE(changed.count(), modified.contains('1') ? 1 : 0);
    if (!changed.isEmpty())
        QCOMPARE(changed.at(0).at(0).toInt(), current);
}

void WalkDocumentTest::settingsThatMarkNothing_data() {
    QTest::addColumn<bool>("colour");
    QTest::newRow("border colour") << true;
    QTest::newRow("always add return links") << false;
}

void WalkDocumentTest::settingsThatMarkNothing() {
    QFETCH(bool, colour);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    document.setCurrentPhoto(1);
    QSignalSpy settingsChanged(&document, &WalkDocument::settingsChanged);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    if (colour)
        document.setBorderColorIndex(7);
    else
        document.setAlwaysAddReturnLinks(true);

    QCOMPARE(document.settings().BorderColorIndex, colour ? 7 : 0);
    QCOMPARE(document.settings().AlwaysAddReturnLinks, !colour);
    QCOMPARE(modifiedFlags(document), "00");
    QCOMPARE(settingsChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::addReturnLink_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("back");
    QTest::newRow("up-left") << int(UpLeft) << int(DownRight);
    QTest::newRow("up") << int(Up) << int(Down);
    QTest::newRow("up-right") << int(UpRight) << int(DownLeft);
    QTest::newRow("left") << int(Left) << int(Right);
    QTest::newRow("forward, back by down") << int(Forward) << int(Down);
    QTest::newRow("right") << int(Right) << int(Left);
    QTest::newRow("down-left") << int(DownLeft) << int(UpRight);
    QTest::newRow("down") << int(Down) << int(Up);
    QTest::newRow("down-right") << int(DownRight) << int(UpLeft);
}

void WalkDocumentTest::addReturnLink() {
    QFETCH(int, direction);
    QFETCH(int, back);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    reloadWork(document, [&](PhotoTable &table) { putLink(table, 0, direction, 1); });
    std::vector<PhotoRecord> expected = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QCOMPARE(document.addReturnLink(0, direction), 1);

    PhotoRecord &target = expected[1];
    target.LinkOn[back] = "1";
    target.LinkPhoto[back] = "0";
    target.LinkPage[back] = "a.htm";
    target.Modified = "1";
    COMPARE_RECORDS(records(document), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
}

void WalkDocumentTest::addReturnLinkChangesNothing_data() {
    // Photo 0 links right to linkTarget (-1: no link); photo 1 links backDirection to
    // backTarget (-1: no link).
    QTest::addColumn<int>("linkTarget");
    QTest::addColumn<int>("backDirection");
    QTest::addColumn<int>("backTarget");
    QTest::newRow("no link") << -1 << -1 << -1;
    QTest::newRow("link to itself") << 0 << -1 << -1;
    QTest::newRow("a link back another way") << 1 << int(Up) << 0;
    QTest::newRow("the opposite direction leads elsewhere") << 1 << int(Left) << 2;
}

void WalkDocumentTest::addReturnLinkChangesNothing() {
    QFETCH(int, linkTarget);
    QFETCH(int, backDirection);
    QFETCH(int, backTarget);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    reloadWork(document, [&](PhotoTable &table) {
        if (linkTarget >= 0)
            putLink(table, 0, Right, linkTarget);
        if (backDirection >= 0)
            putLink(table, 1, backDirection, backTarget);
    });
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QCOMPARE(document.addReturnLink(0, Right), -1);

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::noCurrentPhotoEmptiesPageText() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    document.showPageText("<HTML>");
    QSignalSpy textChanged(&document, &WalkDocument::pageTextChanged);
    QSignalSpy currentChanged(&document, &WalkDocument::currentPhotoChanged);

    document.setCurrentPhoto(-1);

    QCOMPARE(document.currentPhoto(), -1);
    QCOMPARE(document.pageText(), QString());
    QCOMPARE(textChanged.count(), 1);
    QCOMPARE(currentChanged.count(), 1);
    QCOMPARE(currentChanged.at(0).at(0).toInt(), -1);
}

void WalkDocumentTest::setPageText_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("modified");
    QTest::newRow("photo 1 current") << 1 << "010";
    QTest::newRow("no current photo") << -1 << "000";
}

void WalkDocumentTest::setPageText() {
    QFETCH(int, current);
    QFETCH(QString, modified);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    document.setCurrentPhoto(current);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.setPageText("<HTML>\nмой текст");

    QCOMPARE(document.pageText(), "<HTML>\nмой текст");
    QCOMPARE(modifiedFlags(document), modified);
    QCOMPARE(changed.count(), current < 0 ? 0 : 1);
}

void WalkDocumentTest::showPageTextMarksNothing() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    document.setCurrentPhoto(1);
    QSignalSpy textChanged(&document, &WalkDocument::pageTextChanged);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.showPageText("<HTML>\nтекст страницы");

    QCOMPARE(document.pageText(), "<HTML>\nтекст страницы");
    QCOMPARE(modifiedFlags(document), "00");
    QCOMPARE(textChanged.count(), 1);
    QCOMPARE(changed.count(), 0);
}

void WalkDocumentTest::reveal_data() {
    QTest::addColumn<int>("photo");
    QTest::addColumn<bool>("requested");
    QTest::newRow("photo before the current one") << 0 << true;
    QTest::newRow("the current photo") << 1 << false;
    QTest::newRow("photo after the current one") << 2 << true;
}

void WalkDocumentTest::reveal() {
    QFETCH(int, photo);
    QFETCH(bool, requested);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    document.setCurrentPhoto(1);
    QSignalSpy revealed(&document, &WalkDocument::revealRequested);

    document.reveal(photo);

    QCOMPARE(revealed.count(), requested ? 1 : 0);
    if (requested)
        QCOMPARE(revealed.at(0).at(0).toInt(), photo);
    QCOMPARE(document.currentPhoto(), 1);
}

void WalkDocumentTest::hasOpenPhoto_data() {
    QTest::addColumn<int>("current");
    QTest::addColumn<bool>("open");
    QTest::newRow("photo with a picture") << 1 << true;
    QTest::newRow("photo the scan did not reach") << 2 << false;
    QTest::newRow("no current photo") << -1 << false;
}

void WalkDocumentTest::hasOpenPhoto() {
    QFETCH(int, current);
    QFETCH(bool, open);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"}, "walk", {PixelSize, PixelSize});
    document.setCurrentPhoto(current);
    QCOMPARE(document.hasOpenPhoto(), open);
}

void WalkDocumentTest::clearForgetsTheWork() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, "walk");
    document.setComment(0, "x");
    document.showPageText("<HTML>");
    document.setCurrentPhoto(1);
    QSignalSpy reset(&document, &WalkDocument::workReset);
    QSignalSpy textChanged(&document, &WalkDocument::pageTextChanged);

    document.clear();
    // The current photo is the window's to give up, as it goes with what the window shows.
    QCOMPARE(document.currentPhoto(), 1);

    QCOMPARE(document.table().count(), 0);
    QCOMPARE(document.folder(), QString());
    QCOMPARE(document.pageText(), QString());
    QVERIFY(!document.hasPicture(0));
    QVERIFY(!document.hasUnsavedWork());
    QCOMPARE(reset.count(), 1);
    QCOMPARE(textChanged.count(), 1);
}

void WalkDocumentTest::readPageText_data() {
    QTest::addColumn<QString>("hasPage");
    QTest::addColumn<QString>("text");
    QTest::newRow("photo with a page") << "1"
                                       << "<HTML>\nПривет\n</HTML>";
    QTest::newRow("photo without a page") << "0"
                                          << "";
}

void WalkDocumentTest::readPageText() {
    QFETCH(QString, hasPage);
    QFETCH(QString, text);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("b.htm"), "<HTML>\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n</HTML>\r\n");
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, folder.path());
    reloadWork(document, [&](PhotoTable &table) { table.at(1).HasPage = hasPage; });
    document.setCurrentPhoto(1);
    document.showPageText("other text");
    QSignalSpy textChanged(&document, &WalkDocument::pageTextChanged);

    document.readPageText();

    QCOMPARE(document.pageText(), text);
    QCOMPARE(textChanged.count(), 1);
    QCOMPARE(modifiedFlags(document), "00");
}

// A page that is there but cannot be read leaves the text shown as it was.
void WalkDocumentTest::readMissingPage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("a.htm"));
    WalkDocument document;
    load(document, {"a.jpg"}, folder.path());
    reloadWork(document, [](PhotoTable &table) { table.at(0).HasPage = "1"; });
    document.setCurrentPhoto(0);
    document.showPageText("other text");

    QVERIFY_THROWS_EXCEPTION(FileError, document.readPageText());
    QCOMPARE(document.pageText(), "other text");
}

// A page removed by another program after the folder was read: the photo opens as one
// without a page.
void WalkDocumentTest::readPageGoneSinceLoad() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("a.htm"), "<HTML>\r\n</HTML>\r\n");
    WalkDocument document;
    load(document, {"a.jpg"}, folder.path());
    reloadWork(document, [](PhotoTable &table) { table.at(0).HasPage = "1"; });
    QVERIFY(QFile::remove(folder.filePath("a.htm")));
    document.setCurrentPhoto(0);
    document.showPageText("other text");
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.readPageText();

    QCOMPARE(document.pageText(), QString());
    QCOMPARE(document.record(0).HasPage, "0");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(modifiedFlags(document), "0");
}

// Rows: the page of photo a; a page the page pane would take seconds to lay out is refused
// naming it, and the text shown stays.
void WalkDocumentTest::readPageTooLargeToShow_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a line of 16384 characters") << QByteArray(16384, 'x') << "";
    QTest::newRow("a line of 16385 characters") << QByteArray(16385, 'x') << "16384 знаков";
    QTest::newRow("4 MB on one line") << QByteArray(4 << 20, 'x') << "16384 знаков";
    QTest::newRow("5 MB") << QByteArray(5 << 20, '\n') << "больше 4 МБ";
}

void WalkDocumentTest::readPageTooLargeToShow() {
    QFETCH(QByteArray, page);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putFile(folder.filePath("a.htm"), page);
    WalkDocument document;
    load(document, {"a.jpg"}, folder.path());
    reloadWork(document, [](PhotoTable &table) { table.at(0).HasPage = "1"; });
    document.showPageText("other text");
    try {
        document.readPageText();
        QVERIFY2(reason.isEmpty(), "a page too large to show was shown");
        QCOMPARE(document.pageText().size(), page.size());
    } catch (const FileError &error) {
        QVERIFY2(!reason.isEmpty(), qPrintable(error.message()));
        QVERIFY2(error.message().contains(folder.filePath("a.htm")) &&
                     error.message().contains(reason),
                 qPrintable(error.message()));
        QCOMPARE(document.pageText(), "other text");
    }
}

void WalkDocumentTest::generatePage_data() {
    QTest::addColumn<int>("photo");
    QTest::addColumn<QString>("imageLine");
    QTest::newRow("current photo")
        << 0 << "<IMG SRC='a.jpg' WIDTH='102' HEIGHT='82' BORDER=0 ALT='' USEMAP='#a_Map'>";
    QTest::newRow("other photo, its own size")
        << 1 << "<IMG SRC='b.jpg' WIDTH='642' HEIGHT='429' BORDER=0 ALT='' USEMAP='#b_Map'>";
    QTest::newRow("photo without a picture, the size of the empty preview")
        << 2 << "<IMG SRC='c.jpg' WIDTH='160' HEIGHT='121' BORDER=0 ALT='' USEMAP='#c_Map'>";
}

void WalkDocumentTest::generatePage() {
    QFETCH(int, photo);
    QFETCH(QString, imageLine);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"}, "walk", {QSize(104, 84), QSize(644, 431)});
    document.setHeadTemplate({"<HTML><HEAD>", "<!-- свой заголовок -->"});
    document.setTailTemplate({"<!-- свой конец -->", "</HTML>"});
    document.setCurrentPhoto(0);

    const QStringList lines = document.generatePage(photo);

    QVERIFY2(lines.contains(imageLine), qPrintable(lines.join('\n')));
    QVERIFY(lines.size() > 4);
    QCOMPARE(lines.first(2), (QStringList{"<HTML><HEAD>", "<!-- свой заголовок -->"}));
    QCOMPARE(lines.last(2), (QStringList{"<!-- свой конец -->", "</HTML>"}));
    // Making a page text is no edit.
    QCOMPARE(modifiedFlags(document), "000");
}

void WalkDocumentTest::previewSizeKeepsThePhotoOpenLast_data() {
    QTest::addColumn<QList<int>>("current"); // made current in turn
    QTest::addColumn<QSize>("expected");
    QTest::newRow("none yet: the empty preview") << QList<int>{} << QSize(158, 119);
    QTest::newRow("a") << QList<int>{0} << QSize(100, 80);
    QTest::newRow("a, then b") << QList<int>{0, 1} << QSize(640, 427);
    QTest::newRow("b, then none") << QList<int>{1, -1} << QSize(640, 427);
    QTest::newRow("b, then c without a picture") << QList<int>{1, 2} << QSize(640, 427);
}

void WalkDocumentTest::previewSizeKeepsThePhotoOpenLast() {
    QFETCH(QList<int>, current);
    QFETCH(QSize, expected);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"}, "walk", {QSize(104, 84), QSize(644, 431)});
    document.setCurrentPhoto(-1);
    for (const int photo : current)
        document.setCurrentPhoto(photo);
    QCOMPARE(document.previewSize(), expected);
    // Another folder loaded leaves the preview as it was.
    load(document, {"d.jpg"}, "other", {QSize(40, 30)});
    QCOMPARE(document.previewSize(), expected);
}

void WalkDocumentTest::savePage() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, folder.path());
    document.setHeadTemplate({"<HTML>"});
    document.setTailTemplate({"</HTML>"});
    document.setCurrentPhoto(0);
    document.showPageText("text of a");
    document.setLink(1, Right, 0);
    PhotoRecord expected = document.record(1);
    QSignalSpy saved(&document, &WalkDocument::pageSaved);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    QCOMPARE(document.savePage(1), QString());

    expected.Modified = "0";
    expected.HasPage = "1";
    COMPARE_RECORD(document.record(1), expected);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(saved.at(0).at(0).toInt(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!document.hasUnsavedWork());
    const QByteArray bytes = fileBytes(folder.filePath("b.htm"));
    QVERIFY2(bytes.startsWith("<HTML>\r\n"), bytes.constData());
    QVERIFY2(bytes.contains(ImageLineB.toLatin1() + "\r\n"), bytes.constData());
    QVERIFY2(bytes.contains("HREF='a.htm'>\r\n"), bytes.constData());
    QVERIFY2(bytes.endsWith("</MAP>\r\n</HTML>\r\n"), bytes.constData());
    // The page pane belongs to the current photo, which was not saved.
    QCOMPARE(document.pageText(), "text of a");
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"b.htm"});
}

void WalkDocumentTest::savePageText_data() {
    QTest::addColumn<int>("photo");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("pageText");
    // Empty: the generated page is written.
    QTest::addColumn<QByteArray>("writtenText");
    // The page text was typed by the user (a change of photo 0, the current one).
    QTest::addColumn<bool>("typed");
    QTest::newRow("unmodified current photo with page text")
        << 0 << false << "<HTML>\nПривет\r\n</HTML>"
        << QByteArray("<HTML>\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n</HTML>\r\n") << false;
    QTest::newRow("modified current photo")
        << 0 << true << "<HTML>\nПривет" << QByteArray() << false;
    QTest::newRow("unmodified current photo without page text")
        << 0 << false << "" << QByteArray() << false;
    QTest::newRow("unmodified photo that is not current")
        << 1 << false << "<HTML>\nПривет" << QByteArray() << false;
    // What the user typed is written as it stands, also when the record changed as well.
    QTest::newRow("text typed for the current photo")
        << 0 << true << "<HTML>\nПривет" << QByteArray("<HTML>\r\n\xcf\xf0\xe8\xe2\xe5\xf2\r\n")
        << true;
    QTest::newRow("text typed away to nothing") << 0 << true << "" << QByteArray() << true;
    QTest::newRow("another photo while the current one's text is typed")
        << 1 << true << "<HTML>\nПривет" << QByteArray() << true;
}

void WalkDocumentTest::savePageText() {
    QFETCH(int, photo);
    QFETCH(bool, modified);
    QFETCH(QString, pageText);
    QFETCH(QByteArray, writtenText);
    QFETCH(bool, typed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, folder.path());
    document.setHeadTemplate({"<HTML>"});
    document.setTailTemplate({"</HTML>"});
    document.setCurrentPhoto(0);
    reloadWork(document, [&](PhotoTable &table) {
        table.at(photo).Modified = modified ? "1" : "0";
        // The page on disk was damaged when the folder was read.
        table.setPageFault(photo, {"a.htm", "Страница a.htm не прочитана", false});
    });
    if (typed)
        document.setPageText(pageText);
    else
        document.showPageText(pageText);
    QCOMPARE(document.pageTextTyped(), typed);
    const PhotoRecord before = document.record(photo);

    QCOMPARE(document.savePage(photo), QString());

    const QByteArray bytes = fileBytes(folder.filePath(photo == 0 ? "a.htm" : "b.htm"));
    const auto fault = document.table().pageFaults().constFind(photo);
    if (!writtenText.isEmpty()) {
        QCOMPARE(bytes, writtenText);
        QCOMPARE(document.pageText(), pageText);
        // Text of the user's own without a data block: the check still cannot see links.
        QVERIFY(fault != document.table().pageFaults().constEnd());
        QVERIFY2(fault->reason.contains("a.htm") && fault->reason.contains("нет блока данных"),
                 qPrintable(fault->reason));
    } else {
        QVERIFY(fault == document.table().pageFaults().constEnd());
        const QString imageLine = photo == 0 ? ImageLineA : ImageLineB;
        QVERIFY2(bytes.contains(imageLine.toLatin1() + "\r\n"), bytes.constData());
        QVERIFY2(!bytes.contains("\xcf\xf0\xe8\xe2\xe5\xf2"), bytes.constData());
        // The current photo's pane shows what was written.
        if (photo == 0)
            QVERIFY(document.pageText().contains("\n" + imageLine + "\n"));
        else
            QCOMPARE(document.pageText(), pageText);
    }
    QCOMPARE(document.record(photo).Modified, "0");
    QCOMPARE(document.record(photo).HasPage, "1");
    // The save changes nothing else of the record, whatever text it wrote.
    PhotoRecord expected = before;
    expected.Modified = "0";
    expected.HasPage = "1";
    QCOMPARE(document.record(photo), expected);
}

void WalkDocumentTest::savePageFailure() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A folder named like the page stands in the way.
    QVERIFY(QDir(folder.path()).mkdir("b.htm"));
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, folder.path());
    document.setCurrentPhoto(0);
    document.setComment(1, "x");
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy saved(&document, &WalkDocument::pageSaved);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    const QString failure = document.savePage(1);

    QVERIFY2(failure.startsWith("Страница b.htm не сохранена: "), qPrintable(failure));
    COMPARE_RECORDS(records(document), before);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(document.hasUnsavedWork());
    QVERIFY(QFileInfo(folder.filePath("b.htm")).isDir());
}

void WalkDocumentTest::savePageWithoutFolder() {
    WalkDocument document;
    load(document, {"a.jpg"}, QString());
    document.setComment(0, "x");
    const std::vector<PhotoRecord> before = records(document);
    QSignalSpy saved(&document, &WalkDocument::pageSaved);

    QCOMPARE(document.savePage(0), "Страница a.htm не сохранена: не загружена ни одна папка");

    COMPARE_RECORDS(records(document), before);
    QCOMPARE(saved.count(), 0);
}

void WalkDocumentTest::saveAll() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkdir("c.htm"));
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"}, folder.path());
    document.setCurrentPhoto(-1);
    for (const int photo : {3, 2, 1})
        document.setComment(photo, "x");
    QSignalSpy saved(&document, &WalkDocument::pageSaved);

    const WalkDocument::SaveAllResult result = document.saveAll();

    QCOMPARE(result.savedPages, (QStringList{"b.htm", "d.htm"}));
    QCOMPARE(result.failures.size(), 1);
    QVERIFY2(result.failures.at(0).startsWith("Страница c.htm не сохранена: "),
             qPrintable(result.failures.at(0)));
    QCOMPARE(saved.count(), 2);
    QCOMPARE(saved.at(0).at(0).toInt(), 1);
    QCOMPARE(saved.at(1).at(0).toInt(), 3);
    QCOMPARE(modifiedFlags(document), "0010");
    QVERIFY(!QFileInfo::exists(folder.filePath("a.htm")));
    QVERIFY(QFileInfo(folder.filePath("b.htm")).isFile());
    QVERIFY(QFileInfo(folder.filePath("d.htm")).isFile());
}

void WalkDocumentTest::hasUnsavedWork() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WalkDocument document;
    const auto modified = [](PhotoTable &table) {
        table.at(0).Modified = "1";
    };
    load(document, {"a.jpg"}, QString(), {PixelSize}, modified);
    // Nowhere to save to yet.
    QVERIFY(!document.hasUnsavedWork());

    load(document, {"a.jpg"}, folder.path(), {PixelSize}, modified);
    QVERIFY(document.hasUnsavedWork());
    QCOMPARE(document.savePage(0), QString());
    QVERIFY(!document.hasUnsavedWork());
    document.setStretch(0, WalkDocument::Stretch::Horizontal, true);
    QVERIFY(document.hasUnsavedWork());
}

void WalkDocumentTest::restoreBringsBackTheWholeRecord() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg", "c.jpg"});
    reloadWork(document, [](PhotoTable &table) {
        putLink(table, 0, Up, 1);
        table.at(0).LinkTitle[Up] = "К мосту";
        table.at(0).PhotoComment = "старый";
    });
    const PhotoSnapshot before = document.snapshot(0);
    const std::vector<PhotoRecord> others = records(document);

    document.setLink(0, Right, 2);
    document.removeLink(0, Up);
    document.setComment(0, "новый");
    document.setOption(0, WalkDocument::Option::UseScript, true);
    document.setStretch(0, WalkDocument::Stretch::Vertical, true);
    const PhotoSnapshot after = document.snapshot(0);
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    document.restore(before);
    COMPARE_RECORD(document.record(0), before.record);
    QCOMPARE(document.record(0).Modified, "0");
    COMPARE_RECORDS(records(document), others);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 0);

    document.restore(after);
    COMPARE_RECORD(document.record(0), after.record);
    QCOMPARE(document.record(0).LinkPage[Right], "c.htm");
    QCOMPARE(document.record(0).Modified, "1");
}

void WalkDocumentTest::restoreKeepsHasPage_data() {
    QTest::addColumn<QString>("then");
    QTest::addColumn<QString>("now");
    QTest::newRow("page written since") << "0"
                                        << "1";
    QTest::newRow("page gone since") << "1"
                                     << "0";
}

void WalkDocumentTest::restoreKeepsHasPage() {
    QFETCH(QString, then);
    QFETCH(QString, now);
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    reloadWork(document, [&](PhotoTable &table) { table.at(1).HasPage = then; });
    const PhotoSnapshot snapshot = document.snapshot(1);
    document.setComment(1, "x");
    reloadWork(document, [&](PhotoTable &table) { table.at(1).HasPage = now; });

    document.restore(snapshot);

    PhotoRecord expected = snapshot.record;
    expected.HasPage = now;
    COMPARE_RECORD(document.record(1), expected);
}

void WalkDocumentTest::restoreAcrossSave() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"}, folder.path());
    document.setCurrentPhoto(-1);
    const PhotoSnapshot unlinked = document.snapshot(1);
    document.setLink(1, Right, 0);
    QCOMPARE(document.savePage(1), QString());
    const PhotoSnapshot saved = document.snapshot(1);
    QCOMPARE(saved.record.Modified, "0");

    // The page holds the link: the state before it differs from the page.
    document.restore(unlinked);
    PhotoRecord expected = unlinked.record;
    expected.HasPage = "1";
    expected.Modified = "1";
    COMPARE_RECORD(document.record(1), expected);

    // The state the page holds is not modified.
    document.restore(saved);
    COMPARE_RECORD(document.record(1), saved.record);
    QCOMPARE(document.record(1).LinkOn[Right], "1");
}

void WalkDocumentTest::restoreSettings() {
    WalkDocument document;
    load(document, {"a.jpg", "b.jpg"});
    document.setCurrentPhoto(-1);
    document.setSettingTexts("main", "nav", "note", "../walk/");
    document.setBorderColorIndex(7);
    document.setAlwaysAddReturnLinks(true);
    WindowSettings earlier;
    earlier.FrameName = "F";
    earlier.NavLayerId = "N";
    earlier.CommentLayerId = "C";
    earlier.LinkPathPrefix = "p/";
    earlier.BorderColorIndex = 3;
    earlier.AlwaysAddReturnLinks = false;
    QSignalSpy settingsChanged(&document, &WalkDocument::settingsChanged);

    document.restoreSettings(earlier);

    QCOMPARE(document.settings().FrameName, "F");
    QCOMPARE(document.settings().NavLayerId, "N");
    QCOMPARE(document.settings().CommentLayerId, "C");
    QCOMPARE(document.settings().LinkPathPrefix, "p/");
    QCOMPARE(document.settings().BorderColorIndex, 3);
    QCOMPARE(document.settings().AlwaysAddReturnLinks, false);
    QCOMPARE(settingsChanged.count(), 1);
    QCOMPARE(modifiedFlags(document), "00");
}

// Rows: the edit of a that goes onto the history after b's comment. Reading a's page again
// leaves no undo or redo that brings an earlier record of a back; steps of other photos stay
// while none of them touches a.
void WalkDocumentTest::reloadPageLeavesNoStepToBringBackItsEdits_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("historyDropped");
    QTest::newRow("a's link") << "link" << true;
    QTest::newRow("a's comment, typed on") << "comment" << true;
    QTest::newRow("a's page text") << "page text" << true;
    QTest::newRow("settings accepted with a open") << "settings" << true;
    QTest::newRow("return link onto a, made from c") << "return link" << true;
    QTest::newRow("a's comment, saved") << "saved comment" << true;
    QTest::newRow("a's comment, undone") << "undone comment" << true;
    QTest::newRow("c's comment only") << "other photo" << false;
}

void WalkDocumentTest::reloadPageLeavesNoStepToBringBackItsEdits() {
    QFETCH(QString, edit);
    QFETCH(bool, historyDropped);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg"})
        writePhoto(folder.path(), photo, QSize(16, 12));
    writeOurPage(folder.path(), "a.htm", "page of a");
    WalkDocument document;
    loadFolder(document, folder.path());
    document.setComment(1, "b typed");
    if (edit == "link") {
        QVERIFY(document.setLink(0, 5, 2));
    } else if (edit == "comment" || edit == "saved comment" || edit == "undone comment") {
        document.setComment(0, "a");
        document.setComment(0, "a typed");
        if (edit == "saved comment")
            QCOMPARE(document.savePage(0), QString());
        if (edit == "undone comment")
            document.history().undo();
    } else if (edit == "page text") {
        document.setCurrentPhoto(0);
        document.setPageText("<HTML>typed</HTML>");
    } else if (edit == "settings") {
        document.setCurrentPhoto(0);
        document.setSettingTexts("frame", "nav", "comment", "walk/");
    } else if (edit == "return link") {
        document.setAlwaysAddReturnLinks(true);
        QVERIFY(document.setLink(2, 5, 0));
        QCOMPARE(document.record(0).LinkPage[3], "c.htm");
    } else {
        document.setComment(2, "c typed");
    }
    // Another program writes a's page.
    writeOurPage(folder.path(), "a.htm", "from the editor");
    const int steps = document.history().count();

    QCOMPARE(document.reloadPage(0), historyDropped);

    const PhotoRecord read = document.record(0);
    QCOMPARE(read.PhotoComment, "from the editor");
    QCOMPARE(read.Modified, "0");
    QCOMPARE(document.history().count(), historyDropped ? 0 : steps);
    while (document.history().canUndo()) {
        document.history().undo();
        COMPARE_RECORD(document.record(0), read);
    }
    while (document.history().canRedo()) {
        document.history().redo();
        COMPARE_RECORD(document.record(0), read);
    }
    // Emptying the history takes back no edit of another photo; kept, b's step still undoes.
    if (historyDropped) {
        QCOMPARE(document.record(1).PhotoComment, "b typed");
    } else {
        document.history().setIndex(0);
        QCOMPARE(document.record(1).PhotoComment, "");
        QCOMPARE(document.record(2).PhotoComment, "");
        COMPARE_RECORD(document.record(0), read);
    }
}

void WalkDocumentTest::historyKeptOverANewListing_data() {
    QTest::addColumn<QString>("bComment"); // b's comment as the new listing reads it
    QTest::addColumn<bool>("dropped");
    QTest::newRow("b as the history left it") << QString() << false;
    QTest::newRow("b read again, changed") << "с диска" << true;
}

// Settings accepted with b open and a proposed link of b to c, in a listing of b and c; then
// a0.jpg is listed before them.
void WalkDocumentTest::historyKeptOverANewListing() {
    QFETCH(QString, bComment);
    QFETCH(bool, dropped);
    WalkDocument document;
    load(document, {"b.jpg", "c.jpg"});
    const QString frameBefore = document.settings().FrameName;
    document.setCurrentPhoto(0);
    document.setSettingTexts("рамка", "nav", "comment", "walk/");
    QString failure;
    QCOMPARE(document.setLinks({{0, Right, 1, 0.9}}, "предложенные связи", failure), 1);
    const WindowSettings settings = document.settings();

    document.keepHistory();
    document.clear();
    QVERIFY(document.isKeepingHistory());
    load(document, {"a0.jpg", "b.jpg", "c.jpg"}, "walk", {PixelSize, PixelSize, PixelSize},
         [&](PhotoTable &table) {
             table.settings() = settings;
             PhotoRecord &b = table.at(1);
             b.LinkOn[Right] = "1";
             b.LinkPhoto[Right] = "2";
             b.LinkPage[Right] = "c.htm";
             b.Modified = "1";
             b.PhotoComment = bComment;
         });
    document.setCurrentPhoto(0);
    QSignalSpy resumed(&document, &WalkDocument::historyResumed);
    QCOMPARE(document.resumeHistory(), dropped);
    QCOMPARE(resumed.count(), 1);
    QVERIFY(!document.isKeepingHistory());
    if (dropped) {
        QCOMPARE(document.history().count(), 0);
        return;
    }
    QCOMPARE(document.history().count(), 2);
    QSignalSpy revealed(&document, &WalkDocument::revealRequested);

    document.history().undo();
    QCOMPARE(document.record(1).LinkOn[Right], QString());
    QCOMPARE(document.record(1).Modified, "1"); // the settings marked it
    document.history().undo();
    QCOMPARE(document.settings().FrameName, frameBefore);
    QCOMPARE(document.record(1).Modified, "0");
    QCOMPARE(document.record(0).Modified, "0");
    QCOMPARE(revealed.count(), 2);
    QCOMPARE(revealed.at(1).at(0).toInt(), 1);

    document.history().redo();
    document.history().redo();
    QCOMPARE(document.settings().FrameName, "рамка");
    QCOMPARE(document.record(1).LinkOn[Right], "1");
    QCOMPARE(document.record(1).LinkPhoto[Right], "2");
    QCOMPARE(document.record(1).LinkPage[Right], "c.htm");
    QCOMPARE(document.record(0).Modified, "0");
}

QTEST_GUILESS_MAIN(WalkDocumentTest)
#include "WalkDocumentTest.moc"
