#include "../scan/TestPhotos.h"
#include "Cp1251Codec.h"
#include "PageDataBlock.h"
#include "PageTemplates.h"
#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

struct Run {
    int exitCode = -1;
    QStringList out;
    QString err;
};

enum User { Self, Unprivileged };

// Runs the program as a script would, without any display. Unprivileged runs it as nobody,
// so that permissions count also when the tests run as root.
Run runRegenerate(const QString &folder, User user = Self) {
    QProcess process;
    if (user == Unprivileged && geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody)
            qFatal("no user nobody");
        const uid_t uid = nobody->pw_uid;
        const gid_t gid = nobody->pw_gid;
        process.setChildProcessModifier([uid, gid] {
            if (setgid(gid) != 0 || setuid(uid) != 0)
                _exit(127);
        });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELORIN_BINARY), {QStringLiteral("--regenerate"), folder});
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
    void unwritablePageIsReported();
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

void RegenerateCommandTest::unwritablePageIsReported() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "b.jpg", {80, 60});
    writeOldPage(dir.path(), "b.htm");
    const QByteArray old = readBytes(dir.filePath("b.htm"));
    // Others may read the folder, nobody may write into it.
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::ReadOther | QFile::ExeOther));

    const Run run = runRegenerate(dir.path(), Unprivileged);

    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(run.exitCode != 0);
    QCOMPARE(run.out, QStringList());
    QVERIFY2(run.err.contains("b.htm"), qPrintable(run.err));
    QCOMPARE(readBytes(dir.filePath("b.htm")), old);
}

QTEST_GUILESS_MAIN(RegenerateCommandTest)
#include "RegenerateCommandTest.moc"
