// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegenerateCommand.h"
#include "CommandRun.h"
#include "Cp1251Codec.h"
#include "FilePermissionsEnforced.h"
#include "FolderLoader.h"
#include "PageDataBlock.h"
#include "PageTemplates.h"
#include "PageTextFile.h"
#include "PhotoRecord.h"
#include "TestPhotos.h"
#include "WalkDocument.h"
#include "WindowSettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// How the child that runs the program is held back.
enum Restriction {
    Unrestricted,
    PermissionsBind, // file permissions bind it even when the tests run as root
    FullDisk,        // no file can grow past 100 bytes, as on a full disk
};

// What a child that could not be held back exits with before the program starts.
constexpr int NotRestricted = 125;

// Runs the program as a script would, without any display, under restriction. Nothing
// changes user, so the program is reachable wherever the checkout and TMPDIR lie.
CommandRun runRegenerate(const QString &folder, Restriction restriction = Unrestricted) {
    return runProgram(
        QStringLiteral(PELORIN_BINARY), {QStringLiteral("--regenerate"), folder}, [restriction] {
            if (restriction == PermissionsBind && !FilePermissionsEnforced::dropForChild())
                _exit(NotRestricted);
            if (restriction == FullDisk) {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = 100;
                if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    _exit(NotRestricted);
            }
        });
}

QByteArray readBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A page by hand: one line of the user's own, then the data block of a photo linked Up.
void writeOldPage(const QString &folder, const QString &name) {
    PhotoRecord record = PhotoRecord::blank();
    record.LinkOn[1] = QStringLiteral("1");
    record.LinkPhoto[1] = QStringLiteral("0");
    record.LinkPage[1] = QStringLiteral("a.htm");
    QByteArray bytes = "<P>hand-made</P>\r\n";
    for (const QString &line : PageDataBlock::write(record, WindowSettings(), 1, 1))
        bytes += Cp1251Codec::encode(line) + "\r\n";
    writeFile(folder, name, bytes);
}

} // namespace

class RegenerateCommandTest : public QObject {
    Q_OBJECT

private slots:
    void writesEveryPageWithItsBlock();
    void failuresAreReportedAndTheRunGoesOn();
    void pagesAreLaidOutAsTheWindowLaysThemOut();
    void pageThatCannotBeHandledIsReported_data();
    void pageThatCannotBeHandledIsReported();
    void skippedPageIsReportedAndLendsNoSettings_data();
    void skippedPageIsReportedAndLendsNoSettings();
};

void RegenerateCommandTest::writesEveryPageWithItsBlock() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {64, 48});
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writePhoto(dir.path(), "c.jpg", {40, 30});
    writeOldPage(dir.path(), "a.htm");
    writeOldPage(dir.path(), "b.htm");

    const CommandRun run = runRegenerate(dir.path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.outLines(), (QStringList{dir.filePath("a.htm"), dir.filePath("b.htm")}));
    QVERIFY(!QFile::exists(dir.filePath("c.htm")));
    const QString text = Cp1251Codec::decode(readBytes(dir.filePath("b.htm")));
    QVERIFY(text.startsWith(
        (PageTemplates::startUpHead() + QStringList{PageDataBlock::Marker}).join("\r\n")));
    QVERIFY(text.contains("<IMG SRC='b.jpg' WIDTH='78' HEIGHT='58'"));
    QVERIFY(text.contains("HREF='a.htm'>\r\n</MAP>\r\n" + PageTemplates::startTail().join("\r\n") +
                          "\r\n"));
    QVERIFY(!text.contains("hand-made"));
}

void RegenerateCommandTest::failuresAreReportedAndTheRunGoesOn() {
    QTemporaryDir dir;
    writeFile(dir.path(), "a.jpg", "not a photo");
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writeOldPage(dir.path(), "a.htm");
    writeOldPage(dir.path(), "b.htm");
    const QByteArray oldA = readBytes(dir.filePath("a.htm"));

    const CommandRun run = runRegenerate(dir.path());

    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.outLines(), QStringList{dir.filePath("b.htm")});
    QVERIFY2(run.err.contains("a.jpg"), qPrintable(run.err));
    QCOMPARE(readBytes(dir.filePath("a.htm")), oldA);

    const CommandRun missing = runRegenerate(dir.filePath("nowhere"));
    QVERIFY(missing.exitCode != 0);
    QVERIFY2(missing.err.contains("nowhere"), qPrintable(missing.err));
}

// A page rewritten in a batch run is the page the window saves for the same folder: the
// picture at the photo's size less the frame's bevel, the areas over it. A photo whose size
// cannot be read keeps its page; the window lays it out in its empty preview.
void RegenerateCommandTest::pagesAreLaidOutAsTheWindowLaysThemOut() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {104, 84});
    writeFile(dir.path(), "b.jpg", "not a photo");
    writeOldPage(dir.path(), "a.htm");
    writeOldPage(dir.path(), "b.htm");
    const QByteArray oldB = readBytes(dir.filePath("b.htm"));

    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QVERIFY(RegenerateCommand::run(dir.path(), outStream, errStream) != 0);
    outStream.flush();
    errStream.flush();

    QCOMPARE(out.split('\n', Qt::SkipEmptyParts), QStringList{dir.filePath("a.htm")});
    QVERIFY2(err.contains("b.jpg"), qPrintable(err));
    QCOMPARE(readBytes(dir.filePath("b.htm")), oldB);
    const QStringList regenerated = PageTextFile::readLines(dir.filePath("a.htm"));
    QVERIFY2(regenerated.contains("<IMG SRC='a.jpg' WIDTH='102' HEIGHT='82' BORDER=0 ALT='' "
                                  "USEMAP='#a_Map'>"),
             qPrintable(regenerated.join('\n')));
    QVERIFY2(
        regenerated.contains("<AREA SHAPE='rect' ALT='Вверх' COORDS='35,2,68,28' HREF='a.htm'>"),
        qPrintable(regenerated.join('\n')));

    WalkDocument document;
    document.setHeadTemplate(PageTemplates::startUpHead());
    document.setTailTemplate(PageTemplates::startTail());
    FolderLoader(document).load(dir.path(), {"a.jpg", "b.jpg"}, {"a.htm", "b.htm"});
    QCOMPARE(document.generatePage(0), regenerated);
    const QStringList noPicture = document.generatePage(1);
    QVERIFY2(noPicture.contains("<IMG SRC='b.jpg' WIDTH='160' HEIGHT='121' BORDER=0 ALT='' "
                                "USEMAP='#b_Map'>"),
             qPrintable(noPicture.join('\n')));
    QVERIFY(
        noPicture.contains("<AREA SHAPE='rect' ALT='Вверх' COORDS='54,2,106,41' HREF='a.htm'>"));
}

// Rows: what keeps the page from being rewritten.
void RegenerateCommandTest::pageThatCannotBeHandledIsReported_data() {
    QTest::addColumn<int>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only folder") << 0 << "нет прав доступа";
    QTest::newRow("unreadable page") << 1 << "нет прав доступа";
    QTest::newRow("full disk") << 2 << "файл больше, чем позволено записать";
}

void RegenerateCommandTest::pageThatCannotBeHandledIsReported() {
    QFETCH(int, obstacle);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {64, 48});
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writeOldPage(dir.path(), "b.htm");
    const QByteArray old = readBytes(dir.filePath("b.htm"));
    const QFile::Permissions folderMode = QFile::permissions(dir.path());
    if (obstacle == 0)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (obstacle == 1)
        QVERIFY(QFile::setPermissions(dir.filePath("b.htm"), {}));

    const CommandRun run = runRegenerate(dir.path(), obstacle == 2 ? FullDisk : PermissionsBind);

    QFile::setPermissions(dir.path(), folderMode);
    QFile::setPermissions(dir.filePath("b.htm"), QFile::ReadOwner | QFile::WriteOwner);
    if (run.exitCode == NotRestricted)
        QSKIP("file permissions cannot be made to bind the program here");
    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.outLines(), QStringList());
    QVERIFY2(run.err.startsWith("pelorin: b.htm: ") && run.err.contains(dir.filePath("b.htm")) &&
                 run.err.contains(reason),
             qPrintable(run.err));
    QCOMPARE(readBytes(dir.filePath("b.htm")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{"a.jpg", "b.htm", "b.jpg"}));
}

// Rows: the bytes of b.htm, the last page read, which carries other settings; a block read
// as far as its settings lends them, as opening the folder in the window reads them.
void RegenerateCommandTest::skippedPageIsReportedAndLendsNoSettings_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("reason");
    WindowSettings other;
    other.FrameName = QStringLiteral("frameB");
    other.LinkPathPrefix = QStringLiteral("prefixB/");
    QStringList block = PageDataBlock::write(PhotoRecord::blank(), other, 78, 58);
    const auto bytes = [](const QStringList &lines) {
        return Cp1251Codec::encode(lines.join("\r\n")) + "\r\n";
    };
    QTest::newRow("cut after the settings")
        << bytes(block.mid(0, 11)) << QStringLiteral("обрывается перед своей строкой 11");
    QStringList badHeight = block;
    badHeight[12] = QStringLiteral("58px");
    QTest::newRow("image height not a number")
        << bytes(badHeight) << QStringLiteral("«58px», — не целое число");
    QTest::newRow("no data block") << QByteArray("<HTML><BODY>Своя страница</BODY></HTML>\r\n")
                                   << QStringLiteral("нет блока данных");
}

void RegenerateCommandTest::skippedPageIsReportedAndLendsNoSettings() {
    QFETCH(QByteArray, page);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {64, 48});
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writeOldPage(dir.path(), "a.htm");
    writeFile(dir.path(), "b.htm", page);

    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    const int exitCode = RegenerateCommand::run(dir.path(), out, err);
    out.flush();
    err.flush();

    QCOMPARE(exitCode, 1);
    QCOMPARE(outText, dir.filePath("a.htm") + "\n");
    const QStringList errLines = errText.split('\n', Qt::SkipEmptyParts);
    QCOMPARE(errLines.size(), 1);
    QVERIFY2(errLines[0].startsWith("pelorin: b.htm: ") &&
                 errLines[0].contains(dir.filePath("b.htm")) && errLines[0].contains(reason),
             qPrintable(errText));
    QCOMPARE(readBytes(dir.filePath("b.htm")), page);
    const QString a = Cp1251Codec::decode(readBytes(dir.filePath("a.htm")));
    // A page not read whole gives no settings: a.htm keeps those of its own block.
    QVERIFY(!a.contains("frameB"));
    QVERIFY(!a.contains("prefixB"));
    QVERIFY(a.contains(PageDataBlock::Marker + "\r\n0\r\n0\r\n\r\n0\r\n0\r\n0\r\n0\r\nI1\r\n"));
}

QTEST_GUILESS_MAIN(RegenerateCommandTest)
#include "RegenerateCommandTest.moc"
