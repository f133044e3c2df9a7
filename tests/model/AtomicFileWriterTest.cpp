// SPDX-License-Identifier: GPL-3.0-or-later
#include "AtomicFileWriter.h"
#include "FileCallRecorder.h"
#include "FileSizeLimit.h"
#include "PhotoScanner.h"
#include "PhotoTable.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class AtomicFileWriterTest : public QObject {
    Q_OBJECT

private slots:
    void replacesLinkWithoutFollowingIt();
    void fullDiskLeavesNoCutFile_data();
    void fullDiskLeavesNoCutFile();
    void scanRemovesLeftovers_data();
    void scanRemovesLeftovers();
};

void AtomicFileWriterTest::replacesLinkWithoutFollowingIt() {
    QTemporaryDir dir;
    putFile(dir.filePath("users-file.txt"), "the user's words");
    const QString entry = dir.filePath("entry.png");
    QVERIFY(QFile::link(dir.filePath("users-file.txt"), entry));
    FileCallRecorder::reset();
    AtomicFileWriter::replace(entry, "entry bytes", 0600);
    QCOMPARE(FileCallRecorder::syncedRenames(), 1);
    QCOMPARE(FileCallRecorder::unsyncedRenames(), 0);
    QVERIFY(!QFileInfo(entry).isSymLink());
    QCOMPARE(fileBytes(entry), QByteArray("entry bytes"));
    QCOMPARE(fileBytes(dir.filePath("users-file.txt")), QByteArray("the user's words"));
    QCOMPARE(QFile::permissions(entry) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// Rows: room left on the disk; a write that does not fit leaves the old file or none,
// never an empty or cut one.
void AtomicFileWriterTest::fullDiskLeavesNoCutFile_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("oldFile");
    QTest::newRow("no room, no file yet") << 0 << false;
    QTest::newRow("room for half, no file yet") << 5000 << false;
    QTest::newRow("no room, an old file") << 0 << true;
    QTest::newRow("one byte short, an old file") << 9999 << true;
}

void AtomicFileWriterTest::fullDiskLeavesNoCutFile() {
    QFETCH(int, room);
    QFETCH(bool, oldFile);
    QTemporaryDir dir;
    const QString path = dir.filePath("file");
    if (oldFile)
        putFile(path, "old");
    QString message;
    {
        FileSizeLimit full{rlim_t(room)};
        try {
            AtomicFileWriter::replace(path, QByteArray(10000, 'x'), 0600);
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    QVERIFY2(message.contains(path), qPrintable(message));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             oldFile ? QStringList{"file"} : QStringList{});
    if (oldFile)
        QCOMPARE(fileBytes(path), QByteArray("old"));
}

// Rows: a file in the folder, how long ago it last changed, and whether the next scan of
// the folder leaves it.
void AtomicFileWriterTest::scanRemovesLeftovers_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("age");
    QTest::addColumn<bool>("kept");
    QTest::newRow("ours, an hour old") << ".pelorin-tmp-a1B2c3D4" << 3600 << false;
    QTest::newRow("ours, a day old") << ".pelorin-tmp-XXXXXXXX" << 86400 << false;
    QTest::newRow("ours, being written now") << ".pelorin-tmp-q9W8e7R6" << -5 << true;
    QTest::newRow("ours, written a minute ago") << ".pelorin-tmp-m1N2b3V4" << 60 << true;
    QTest::newRow("not ours: a longer name") << ".pelorin-tmp-a1B2c3D4e" << 3600 << true;
    QTest::newRow("not ours: a shorter name") << ".pelorin-tmp-a1B2c3D" << 3600 << true;
    QTest::newRow("not ours: not a letter") << ".pelorin-tmp-a1B2-3D4" << 3600 << true;
    QTest::newRow("not ours: a backup") << ".pelorin-backup" << 86400 << true;
    QTest::newRow("not ours: no dot") << "pelorin-tmp-a1B2c3D4" << 3600 << true;
    QTest::newRow("not ours: a page") << "walk.htm" << 3600 << true;
    QTest::newRow("a link with our name") << "<link>.pelorin-tmp-l1n2k3J4" << 3600 << true;
}

void AtomicFileWriterTest::scanRemovesLeftovers() {
    QFETCH(QString, name);
    QFETCH(int, age);
    QFETCH(bool, kept);
    QTemporaryDir dir;
    const bool link = name.startsWith("<link>");
    const QString file = link ? name.mid(6) : name;
    const QString target = link ? dir.filePath("linked.txt") : dir.filePath(file);
    putFile(target, "text");
    if (link)
        QVERIFY(QFile::link(target, dir.filePath(file)));
    QFile changed(target);
    QVERIFY(changed.open(QIODevice::ReadWrite));
    QVERIFY(changed.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                                QFileDevice::FileModificationTime));
    changed.close();

    PhotoScanner::scan(dir.path(), {}, {}, {}, [](int, DecodedPhoto &&) {});
    QCOMPARE(QFileInfo::exists(dir.filePath(file)) || QFileInfo(dir.filePath(file)).isSymLink(),
             kept);
    QVERIFY(QFileInfo::exists(target) || !kept);
}

QTEST_GUILESS_MAIN(AtomicFileWriterTest)
#include "AtomicFileWriterTest.moc"
