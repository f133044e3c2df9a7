#include "../scan/TestPhotos.h"
#include "../support/FilePermissionsEnforced.h"
#include "Cp1251Codec.h"
#include "PageDataBlock.h"
#include "PageTemplates.h"
#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

struct Run {
    int exitCode = -1;
    QStringList out;
    QString err;
};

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
Run runRegenerate(const QString &folder, Restriction restriction = Unrestricted) {
    QProcess process;
    process.setChildProcessModifier([restriction] {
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
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELORIN_BINARY), {QStringLiteral("--regenerate"), folder});
    if (!process.waitForStarted(60000))
        qFatal("pelorin --regenerate could not start: %s", qPrintable(process.errorString()));
    if (!process.waitForFinished(60000))
        qFatal("pelorin --regenerate did not finish");
    Run run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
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
    void pageThatCannotBeHandledIsReported_data();
    void pageThatCannotBeHandledIsReported();
};

void RegenerateCommandTest::writesEveryPageWithItsBlock() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {64, 48});
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writePhoto(dir.path(), "c.jpg", {40, 30});
    writeOldPage(dir.path(), "a.htm");
    writeOldPage(dir.path(), "b.htm");

    const Run run = runRegenerate(dir.path());

    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, (QStringList{dir.filePath("a.htm"), dir.filePath("b.htm")}));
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

    const Run run = runRegenerate(dir.path());

    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.out, QStringList{dir.filePath("b.htm")});
    QVERIFY2(run.err.contains("a.jpg"), qPrintable(run.err));
    QCOMPARE(readBytes(dir.filePath("a.htm")), oldA);

    const Run missing = runRegenerate(dir.filePath("nowhere"));
    QVERIFY(missing.exitCode != 0);
    QVERIFY2(missing.err.contains("nowhere"), qPrintable(missing.err));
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

    const Run run = runRegenerate(dir.path(), obstacle == 2 ? FullDisk : PermissionsBind);

    QFile::setPermissions(dir.path(), folderMode);
    QFile::setPermissions(dir.filePath("b.htm"), QFile::ReadOwner | QFile::WriteOwner);
    if (run.exitCode == NotRestricted)
        QSKIP("file permissions cannot be made to bind the program here");
    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.out, QStringList());
    QVERIFY2(run.err.startsWith("pelorin: b.htm: ") && run.err.contains(dir.filePath("b.htm")) &&
                 run.err.contains(reason),
             qPrintable(run.err));
    QCOMPARE(readBytes(dir.filePath("b.htm")), old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
             (QStringList{"a.jpg", "b.htm", "b.jpg"}));
}

QTEST_GUILESS_MAIN(RegenerateCommandTest)
#include "RegenerateCommandTest.moc"
