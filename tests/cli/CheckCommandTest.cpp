// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckCommand.h"
#include "CommandRun.h"
#include "Cp1251Codec.h"
#include "FilePermissionsEnforced.h"
#include "PageDataBlock.h"
#include "PhotoRecord.h"
#include "TestPhotos.h"
#include "WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Runs the program as a site build would, without any display.
CommandRun runCheck(const QStringList &arguments) {
    return runProgram(QStringLiteral(PELORIN_BINARY),
                      QStringList{QStringLiteral("--check")} + arguments);
}

// The photos are never decoded by the check: any bytes do.
void writePhoto(const QDir &dir, const QString &name) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("not decoded") > 0);
}

// The check run in-process, as main() runs it.
CommandRun checkInProcess(const QString &folder, const QString &start = QString()) {
    return runCommand([&](QTextStream &out, QTextStream &err) {
        return CheckCommand::run(folder, start, out, err);
    });
}

// The bytes of a page with the data block of a photo whose links are "direction page photo"
// triples.
QByteArray pageBytes(const QStringList &links) {
    PhotoRecord record = PhotoRecord::blank();
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        const int d = parts.at(0).toInt();
        record.LinkOn[d] = QStringLiteral("1");
        record.LinkPage[d] = parts.at(1);
        record.LinkPhoto[d] = parts.at(2);
    }
    QByteArray bytes;
    for (const QString &line : PageDataBlock::write(record, WindowSettings(), 1, 1))
        bytes += Cp1251Codec::encode(line) + "\r\n";
    return bytes;
}

void writeBytes(const QDir &dir, const QString &name, const QByteArray &bytes) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Such a page written into dir.
void writePage(const QDir &dir, const QString &name, const QStringList &links) {
    writeBytes(dir, name, pageBytes(links));
}

using Files = QMap<QString, QByteArray>;

} // namespace

class CheckCommandTest : public QObject {
    Q_OBJECT

private slots:
    void findingsOnePerLine();
    void walkWithoutFaults();
    void folderThatCannotBeRead();
    void findingsInProcess_data();
    void findingsInProcess();
    void everyDirectionWord_data();
    void everyDirectionWord();
    void unreadablePageStopsWithTwo();
    void namesNotInUtf8AreReported();
    void startRememberedInTheFolder_data();
    void startRememberedInTheFolder();
    void islandsAreUnreachable();
};

void CheckCommandTest::findingsOnePerLine() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(dir, photo);
    writePage(dir, "a.htm", {"5 b.htm 1", "1 gone.htm -1"}); // Right to b, Up to nothing
    writePage(dir, "b.htm", {"3 a.htm 0"});                  // Left back to a
    writePage(dir, "c.htm", {});

    const CommandRun run = runCheck({dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("a.jpg\tbroken\tup\tgone.htm\n"
                                     "c.jpg\tdead-end\t-\t-\n"
                                     "c.jpg\tunreachable\t-\t-\n"
                                     "d.jpg\tno-page\t-\t-\n"));

    const CommandRun started =
        runCheck({dir.path(), QStringLiteral("--start"), QStringLiteral("c.jpg")});
    QCOMPARE(started.exitCode, 1);
    // c leads nowhere: from it, no path reaches a and b.
    QCOMPARE(started.out, QStringLiteral("a.jpg\tbroken\tup\tgone.htm\n"
                                         "c.jpg\tdead-end\t-\t-\n"
                                         "a.jpg\tunreachable\t-\t-\n"
                                         "b.jpg\tunreachable\t-\t-\n"
                                         "d.jpg\tno-page\t-\t-\n"));
}

void CheckCommandTest::walkWithoutFaults() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePhoto(dir, "b.jpg");
    writePage(dir, "a.htm", {"4 b.htm 1"}); // Forward to b
    writePage(dir, "b.htm", {"7 a.htm 0"}); // and back by Down

    const CommandRun run = runCheck({dir.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
}

void CheckCommandTest::folderThatCannotBeRead() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");

    const CommandRun missing = runCheck({dir.filePath("nowhere")});
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.out, QString());
    QVERIFY2(missing.err.contains("nowhere"), qPrintable(missing.err));

    const CommandRun file = runCheck({dir.filePath("a.jpg")});
    QCOMPARE(file.exitCode, 2);
    QVERIFY2(file.err.contains("a.jpg"), qPrintable(file.err));

    const CommandRun noStart =
        runCheck({dir.path(), QStringLiteral("--start"), QStringLiteral("z.jpg")});
    QCOMPARE(noStart.exitCode, 2);
    QCOMPARE(noStart.out, QString());
    QVERIFY2(noStart.err.contains("z.jpg"), qPrintable(noStart.err));
}

// Rows: the files of a folder (a photo's bytes are never decoded) and what the check says.
void CheckCommandTest::findingsInProcess_data() {
    QTest::addColumn<Files>("files");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("exitCode");
    const QByteArray photo("not decoded");
    QByteArray cut = pageBytes({"5 b.htm 1"});
    cut.truncate(cut.indexOf("\r\n\r\n")); // stops after the comment, the empty line 3

    // b.jpg was deleted: c's stored index 2 is out of date, its page name still right.
    QTest::newRow("a photo deleted: links follow their page names")
        << Files{{"a.jpg", photo},
                 {"c.jpg", photo},
                 {"a.htm", pageBytes({"5 c.htm 2"})},
                 {"c.htm", pageBytes({"3 a.htm 0"})}}
        << QStringList{} << 0;
    QTest::newRow("a link to a photo without a page is broken")
        << Files{{"a.jpg", photo}, {"b.jpg", photo}, {"a.htm", pageBytes({"5 b.htm 1"})}}
        << QStringList{"a.jpg\tbroken\tright\tb.htm", "b.jpg\tno-page\t-\t-"} << 1;
    QTest::newRow("a page whose only link leads to itself")
        << Files{{"a.jpg", photo}, {"a.htm", pageBytes({"1 a.htm 0"})}}
        << QStringList{"a.jpg\tself\tup\ta.jpg", "a.jpg\tdead-end\t-\t-"} << 1;
    // index.htm is the user's own page, without a data block: no page of the walk.
    QTest::newRow("a page whose photo is gone")
        << Files{{"a.jpg", photo},
                 {"a.htm", pageBytes({"4 b.htm 1"})},
                 {"b.htm", pageBytes({"7 a.htm 0"})},
                 {"index.htm", "<HTML><BODY>Прогулка</BODY></HTML>\r\n"}}
        << QStringList{"a.jpg\tbroken\tforward\tb.htm", "-\torphan-page\t-\tb.htm"} << 1;
    QTest::newRow("a damaged data block")
        << Files{{"a.jpg", photo},
                 {"b.jpg", photo},
                 {"a.htm", cut},
                 {"b.htm", pageBytes({"5 a.htm 0"})}}
        << QStringList{"a.jpg\tdamaged-page\t-\ta.htm", "b.jpg\tunreachable\t-\t-"} << 1;
    QTest::newRow("a page without a data block")
        << Files{{"a.jpg", photo}, {"a.htm", "<HTML><BODY>Своя</BODY></HTML>\r\n"}}
        << QStringList{"a.jpg\tdamaged-page\t-\ta.htm"} << 1;
    QTest::newRow("names holding a TAB, a line break and a backslash")
        << Files{{"a\tb.jpg", photo},
                 {"a\tb.htm", pageBytes({"1 x\\y.htm -1"})},
                 {"c\nd.jpg", photo}}
        << QStringList{"a\\tb.jpg\tbroken\tup\tx\\\\y.htm", "c\\nd.jpg\tno-page\t-\t-"} << 1;
}

void CheckCommandTest::findingsInProcess() {
    QFETCH(Files, files);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    for (auto file = files.cbegin(); file != files.cend(); ++file)
        writeBytes(dir, file.key(), file.value());

    const CommandRun run = checkInProcess(dir.path());

    QCOMPARE(run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), lines);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, exitCode);
}

// a links one direction to b, which has a page and no link back: the one-way finding names
// the direction by its word.
void CheckCommandTest::everyDirectionWord_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("word");
    const char *words[] = {"up-left", "up",        "up-right", "left",      "forward",
                           "right",   "down-left", "down",     "down-right"};
    for (int d = 0; d < 9; ++d)
        QTest::newRow(words[d]) << d << QString::fromLatin1(words[d]);
}

void CheckCommandTest::everyDirectionWord() {
    QFETCH(int, direction);
    QFETCH(QString, word);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePhoto(dir, "b.jpg");
    writePage(dir, "a.htm", {QStringLiteral("%1 b.htm 1").arg(direction)});
    writePage(dir, "b.htm", {});

    const CommandRun run = checkInProcess(dir.path(), QStringLiteral("a.jpg"));

    QCOMPARE(run.out, "a.jpg\tone-way\t" + word + "\tb.jpg\nb.jpg\tdead-end\t-\t-\n");
    QCOMPARE(run.exitCode, 1);
}

void CheckCommandTest::unreadablePageStopsWithTwo() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePhoto(dir, "b.jpg");
    writePage(dir, "a.htm", {"5 b.htm 1"});
    writePage(dir, "b.htm", {"3 a.htm 0"});
    QVERIFY(QFile::setPermissions(dir.filePath("b.htm"), {}));

    CommandRun run;
    {
        FilePermissionsEnforced enforced;
        run = checkInProcess(dir.path());
    }
    QFile::setPermissions(dir.filePath("b.htm"), QFile::ReadOwner | QFile::WriteOwner);

    // Its links are not known: no dead end is made of it.
    QCOMPARE(run.out, QStringLiteral("b.jpg\tdamaged-page\t-\tb.htm\n"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.startsWith("pelorin: ") && run.err.contains(dir.filePath("b.htm")) &&
                 run.err.contains(QStringLiteral("не проверены")) &&
                 run.err.count(QLatin1Char('\n')) == 1,
             qPrintable(run.err));
}

void CheckCommandTest::namesNotInUtf8AreReported() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePage(dir, "a.htm", {"5 a.htm 0", "3 b.htm -1"});
    // "Дом" in windows-1251: names Qt cannot spell, so the files remove themselves.
    const RawNamedFile photo(dir.path(), "\xc4\xee\xec.jpg", "x");
    const RawNamedFile page(dir.path(), "\xc4\xee\xec.htm", "x");

    const CommandRun run = checkInProcess(dir.path());

    QCOMPARE(run.out, QStringLiteral("a.jpg\tbroken\tleft\tb.htm\n"
                                     "a.jpg\tself\tright\ta.jpg\n"));
    const QStringList err = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(err.size(), 2);
    QVERIFY2(err[0].startsWith(QStringLiteral("pelorin: файл \\xC4\\xEE\\xEC.jpg ")) &&
                 err[0].contains(QStringLiteral("переименуйте")),
             qPrintable(err[0]));
    QVERIFY2(err[1].startsWith(QStringLiteral("pelorin: файл \\xC4\\xEE\\xEC.htm ")),
             qPrintable(err[1]));
    QCOMPARE(run.exitCode, 1);

    // Skipped files alone are no walk without findings.
    QVERIFY(QFile::remove(dir.filePath("a.htm")));
    QVERIFY(QFile::remove(dir.filePath("a.jpg")));
    const CommandRun alone = checkInProcess(dir.path());
    QCOMPARE(alone.out, QString());
    QCOMPARE(alone.exitCode, 1);
}

// b leads right to a, which leads nowhere: without a start nothing leads to b.
void CheckCommandTest::startRememberedInTheFolder_data() {
    QTest::addColumn<QByteArray>("remembered"); // the file .pelorin, none when null
    QTest::addColumn<QString>("start");         // --start
    QTest::addColumn<QString>("findings");
    const QString oneWay = QStringLiteral("b.jpg\tone-way\tright\ta.jpg\na.jpg\tdead-end\t-\t-\n");
    const QString bUnreachable = oneWay + QStringLiteral("b.jpg\tunreachable\t-\t-\n");
    QTest::newRow("none") << QByteArray() << "" << bUnreachable;
    QTest::newRow("remembered") << QByteArray("start=b.jpg\n") << "" << oneWay;
    QTest::newRow("remembered among other lines")
        << QByteArray("later=1\nstart=b.jpg\n") << "" << oneWay;
    QTest::newRow("remembered photo gone") << QByteArray("start=gone.jpg\n") << "" << bUnreachable;
    QTest::newRow("given start wins") << QByteArray("start=b.jpg\n") << "a.jpg" << bUnreachable;
}

void CheckCommandTest::startRememberedInTheFolder() {
    QFETCH(QByteArray, remembered);
    QFETCH(QString, start);
    QFETCH(QString, findings);
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePhoto(dir, "b.jpg");
    writePage(dir, "a.htm", {});
    writePage(dir, "b.htm", {"5 a.htm 0"});
    if (!remembered.isNull())
        writeBytes(dir, ".pelorin", remembered);

    const CommandRun run = checkInProcess(dir.path(), start);
    QCOMPARE(run.out, findings);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 1);
    // The program itself, as a site build runs it.
    if (start.isEmpty())
        QCOMPARE(runCheck({dir.path()}).out, findings);
}

// a and b link each other, and so do c and d: whichever pair the walk starts in, the other
// pair is an island no path leads to.
void CheckCommandTest::islandsAreUnreachable() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(dir, photo);
    writePage(dir, "a.htm", {"5 b.htm 1"});
    writePage(dir, "b.htm", {"3 a.htm 0"});
    writePage(dir, "c.htm", {"5 d.htm 3"});
    writePage(dir, "d.htm", {"3 c.htm 2"});

    const CommandRun fromFirst = runCheck({dir.path()});
    QCOMPARE(fromFirst.out, QStringLiteral("c.jpg\tunreachable\t-\t-\n"
                                           "d.jpg\tunreachable\t-\t-\n"));
    QCOMPARE(fromFirst.exitCode, 1);
    const CommandRun fromIsland =
        runCheck({dir.path(), QStringLiteral("--start"), QStringLiteral("d.jpg")});
    QCOMPARE(fromIsland.out, QStringLiteral("a.jpg\tunreachable\t-\t-\n"
                                            "b.jpg\tunreachable\t-\t-\n"));
    QCOMPARE(fromIsland.exitCode, 1);
}

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "CheckCommandTest.moc"
