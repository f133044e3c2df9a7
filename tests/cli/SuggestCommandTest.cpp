// SPDX-License-Identifier: GPL-3.0-or-later
#include "SuggestCommand.h"
#include "CommandRun.h"
#include "PageDataBlock.h"
#include "PageTextFile.h"
#include "PhotoRecord.h"
#include "SuggestFolder.h"
#include "WindowSettings.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace pelorin;
using namespace pelorin::test;

namespace {

CommandRun suggest(const QString &folder) {
    return runCommand(
        [&](QTextStream &out, QTextStream &err) { return SuggestCommand::run(folder, out, err); });
}

} // namespace

class SuggestCommandTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void suggestions();
    void handLinkKept();
    void unreadableFolder();
    void withoutDisplay();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void SuggestCommandTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeSuggestFolder(m_dir->path());
}

void SuggestCommandTest::suggestions() {
    const CommandRun run = suggest(m_dir->path());
    QCOMPARE(run.err, QString());
    QCOMPARE(run.out, QStringLiteral("a.jpg\tforward\tb.jpg\t0.90\n"
                                     "b.jpg\tforward\tc.jpg\t0.50\n"
                                     "b.jpg\tdown\ta.jpg\t0.90\n"
                                     "c.jpg\tdown\tb.jpg\t0.50\n"));
    QCOMPARE(run.exitCode, 0);
}

void SuggestCommandTest::handLinkKept() {
    PhotoRecord record = PhotoRecord::blank();
    record.LinkOn[Forward] = QStringLiteral("1");
    record.LinkPage[Forward] = QStringLiteral("plain.htm");
    record.LinkPhoto[Forward] = QStringLiteral("3");
    PageTextFile::writeLines(QDir(m_dir->path()).filePath("a.htm"),
                             PageDataBlock::write(record, WindowSettings(), 16, 16));
    const CommandRun run = suggest(m_dir->path());
    QCOMPARE(run.out, QStringLiteral("b.jpg\tforward\tc.jpg\t0.50\n"
                                     "b.jpg\tdown\ta.jpg\t0.90\n"
                                     "c.jpg\tdown\tb.jpg\t0.50\n"));
    QCOMPARE(run.exitCode, 0);
}

void SuggestCommandTest::unreadableFolder() {
    const QString missing = QDir(m_dir->path()).filePath(QStringLiteral("нет такой"));
    const CommandRun run = suggest(missing);
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QVERIFY2(run.err.startsWith(QStringLiteral("pelorin: ")) && run.err.contains(missing),
             qPrintable(run.err));
}

// The program itself, without any display, prints what the command does.
void SuggestCommandTest::withoutDisplay() {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(PELORIN_BINARY), {QStringLiteral("--suggest"), m_dir->path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), suggest(m_dir->path()).out);
    QCOMPARE(process.exitCode(), 0);
}

QTEST_GUILESS_MAIN(SuggestCommandTest)
#include "SuggestCommandTest.moc"
