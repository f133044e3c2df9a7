/*
 * Runs the program's check mode as a separate process on temporary folders of photos and pages,
 * then compares its exit code, standard output and standard error. writePhoto writes placeholder
 * photo files, writePage writes a page holding a photo record's data block with the links given,
 * and runCheck starts the binary with "--check" and collects both streams. Findings come as
 * tab-separated lines with exit code 1, a walk without faults gives exit code 0 and no output, and
 * a folder that cannot be read or an unknown start photo gives exit code 2 with the name on
 * standard error.
 */
#include "PageDataBlock.h"
#include "PageTextFile.h"
#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

namespace {

// The exit code stays -1 unless the process ended normally, so a crash never matches the 0, 1 or 2
// the tests expect.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the program as a site build would, without any display.
Run runCheck(const QStringList &arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With these variables gone the check must run as in a build with no graphical session.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELORIN_BINARY),
                  QStringList{QStringLiteral("--check")} + arguments);
    // Waits at most 60 seconds; qFatal stops the whole test run instead of letting it hang.
    if (!process.waitForFinished(60000))
        qFatal("pelorin --check did not finish");
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The photos are never decoded by the check: any bytes do.
void writePhoto(const QDir &dir, const QString &name) {
    QFile file(dir.filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("not decoded") > 0);
}

// A page with the data block of a photo whose links are "direction page photo" triples.
void writePage(const QDir &dir, const QString &name, const QStringList &links) {
    PhotoRecord record = PhotoRecord::blank();
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        // The direction is a number, as in "5 b.htm 1": link 5 on, to page b.htm, naming photo 1.
        const int d = parts.at(0).toInt();
        record.LinkOn[d] = QStringLiteral("1");
        record.LinkPage[d] = parts.at(1);
        record.LinkPhoto[d] = parts.at(2);
    }
    PageTextFile::writeLines(dir.filePath(name),
                             PageDataBlock::write(record, WindowSettings(), 1, 1));
}

} // namespace

class CheckCommandTest : public QObject {
    Q_OBJECT

private slots:
    void findingsOnePerLine();
    void walkWithoutFaults();
    void folderThatCannotBeRead();
};

void CheckCommandTest::findingsOnePerLine() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(dir, photo);
    // c's page has no links and d has no page at all.
    writePage(dir, "a.htm", {"5 b.htm 1", "1 gone.htm -1"}); // Right to b, Up to nothing
    writePage(dir, "b.htm", {"3 a.htm 0"});                  // Left back to a
    writePage(dir, "c.htm", {});

    const Run run = runCheck({dir.path()});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QString());
    // c is reported both as a dead end and as unreachable, since no page links to it; d only as
    // having no page.
    QCOMPARE(run.out, QStringLiteral("a.jpg\tbroken\tup\tgone.htm\n"
                                     "c.jpg\tdead-end\t-\t-\n"
                                     "c.jpg\tunreachable\t-\t-\n"
                                     "d.jpg\tno-page\t-\t-\n"));

    // Starting from c removes only c's unreachable line; the other findings are the same.
    const Run started = runCheck({dir.path(), QStringLiteral("--start"), QStringLiteral("c.jpg")});
    QCOMPARE(started.exitCode, 1);
    QCOMPARE(started.out, QStringLiteral("a.jpg\tbroken\tup\tgone.htm\n"
                                         "c.jpg\tdead-end\t-\t-\n"
                                         "d.jpg\tno-page\t-\t-\n"));
}

void CheckCommandTest::walkWithoutFaults() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");
    writePhoto(dir, "b.jpg");
    writePage(dir, "a.htm", {"4 b.htm 1"}); // Forward to b
    writePage(dir, "b.htm", {"7 a.htm 0"}); // and back by Down

    const Run run = runCheck({dir.path()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QString());
}

void CheckCommandTest::folderThatCannotBeRead() {
    QTemporaryDir temporary;
    const QDir dir(temporary.path());
    writePhoto(dir, "a.jpg");

    // A folder that does not exist, a file given as the folder, and a start photo that is not in
    // the folder all give exit code 2.
    const Run missing = runCheck({dir.filePath("nowhere")});
    QCOMPARE(missing.exitCode, 2);
    QCOMPARE(missing.out, QString());
    QVERIFY2(missing.err.contains("nowhere"), qPrintable(missing.err));

    const Run file = runCheck({dir.filePath("a.jpg")});
    QCOMPARE(file.exitCode, 2);
    QVERIFY2(file.err.contains("a.jpg"), qPrintable(file.err));

    const Run noStart = runCheck({dir.path(), QStringLiteral("--start"), QStringLiteral("z.jpg")});
    QCOMPARE(noStart.exitCode, 2);
    QCOMPARE(noStart.out, QString());
    QVERIFY2(noStart.err.contains("z.jpg"), qPrintable(noStart.err));
}

QTEST_GUILESS_MAIN(CheckCommandTest)
#include "CheckCommandTest.moc"
