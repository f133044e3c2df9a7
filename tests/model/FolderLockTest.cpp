// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLock.h"
#include "FilePermissionsEnforced.h"
#include "TestFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

class FolderLockTest : public QObject {
    Q_OBJECT

private slots:
    void secondLockIsToldWhoHoldsTheFolder();
    void leftOverLock_data();
    void leftOverLock();
    void readOnlyFolderIsLockedInTheCache();
    void oneFolderByTwoPathsIsOneLock();
    void lockFileThatIsNoPlainFile_data();
    void lockFileThatIsNoPlainFile();
};

void FolderLockTest::secondLockIsToldWhoHoldsTheFolder() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FolderLock first, second;
    QVERIFY(first.tryLock(folder.path()));
    QVERIFY(first.tryLock(folder.path())); // held already
    QVERIFY(QFile::exists(folder.filePath(".pelorin.lock")));

    QVERIFY(!second.tryLock(folder.path()));
    QVERIFY2(second.holderText().contains(
                 QStringLiteral("процесс %1 ").arg(QCoreApplication::applicationPid())),
             qPrintable(second.holderText()));
    QCOMPARE(second.folder(), QString());

    // Another folder frees the first.
    QTemporaryDir other;
    QVERIFY(first.tryLock(other.path()));
    QVERIFY(second.tryLock(folder.path()));
    QCOMPARE(second.folder(), QFileInfo(folder.path()).canonicalFilePath());
    second.unlock();
    QVERIFY(!QFile::exists(folder.filePath(".pelorin.lock")));
}

// A lock whose process is gone (killed, crashed) is taken over; one whose process runs is
// not, however old it is.
void FolderLockTest::leftOverLock_data() {
    QTest::addColumn<bool>("processRuns");
    QTest::addColumn<bool>("taken");
    QTest::newRow("process gone") << false << true;
    QTest::newRow("process runs, lock an hour old") << true << false;
}

void FolderLockTest::leftOverLock() {
    QFETCH(bool, processRuns);
    QFETCH(bool, taken);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(".pelorin.lock");
    QByteArray content;
    {
        FolderLock mine;
        QVERIFY(mine.tryLock(folder.path()));
        content = fileBytes(path);
    }
    if (!processRuns) {
        // The number of a process that has ended and been reaped.
        const pid_t child = fork();
        if (child == 0)
            _exit(0);
        QVERIFY(child > 0);
        QCOMPARE(waitpid(child, nullptr, 0), child);
        const qsizetype end = content.indexOf('\n');
        content = QByteArray::number(child) + content.mid(end);
    }
    putFile(path, content);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }

    FolderLock lock;
    QCOMPARE(lock.tryLock(folder.path()), taken);
    if (taken)
        QVERIFY(fileBytes(path).startsWith(QByteArray::number(QCoreApplication::applicationPid()) +
                                           '\n'));
}

void FolderLockTest::readOnlyFolderIsLockedInTheCache() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    const auto writable = qScopeGuard([&] {
        QFile::setPermissions(folder.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });
    FilePermissionsEnforced enforced;
    FolderLock first, second;

    QVERIFY(first.tryLock(folder.path()));

    QVERIFY(!QFile::exists(folder.filePath(".pelorin.lock")));
    const QString fallback = FolderLock::fallbackPath(folder.path());
    QVERIFY(fallback.startsWith(qEnvironmentVariable("XDG_CACHE_HOME")));
    QVERIFY(QFile::exists(fallback));
    QVERIFY(!second.tryLock(folder.path()));
    QVERIFY(!second.holderText().isEmpty());
}

// A folder opened through a symbolic link and then by its own path is the folder already
// held, for this window; for another it is held.
void FolderLockTest::oneFolderByTwoPathsIsOneLock() {
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString real = root.filePath("walk");
    const QString link = root.filePath("link");
    QVERIFY(QDir().mkdir(real));
    QVERIFY(QFile::link(real, link));
    FolderLock first, second;

    QVERIFY(first.tryLock(link));
    QVERIFY(first.tryLock(real));
    QCOMPARE(first.folder(), QFileInfo(real).canonicalFilePath());
    QVERIFY(!second.tryLock(real));
    QVERIFY(!second.tryLock(link));
    QVERIFY2(second.holderText().contains(
                 QStringLiteral("процесс %1 ").arg(QCoreApplication::applicationPid())),
             qPrintable(second.holderText()));
    // Held once: given up once, through either path.
    first.unlock();
    QVERIFY(!QFile::exists(QDir(real).filePath(".pelorin.lock")));
    QVERIFY(second.tryLock(link));
}

// Another program's pipe, device or huge file under the lock's name is never read: the
// lock is kept in the user's cache instead, and holds there.
void FolderLockTest::lockFileThatIsNoPlainFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link to a pipe";
    QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    QTest::newRow("one megabyte") << "one megabyte";
}

void FolderLockTest::lockFileThatIsNoPlainFile() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(".pelorin.lock");
    const QString pipe = folder.filePath("pipe");
    if (kind.contains("pipe"))
        QCOMPARE(::mkfifo(QFile::encodeName(kind == "pipe" ? path : pipe).constData(), 0600), 0);
    if (kind == "link to a pipe")
        QVERIFY(QFile::link(pipe, path));
    else if (kind == "link to /dev/zero")
        QVERIFY(QFile::link("/dev/zero", path));
    else if (kind == "one megabyte")
        putFile(path, QByteArray(1024 * 1024, 'x'));
    FolderLock first, second;

    QVERIFY(first.tryLock(folder.path()));

    QVERIFY(QFile::exists(FolderLock::fallbackPath(folder.path())));
    QVERIFY(!second.tryLock(folder.path()));
    first.unlock();
    QVERIFY(QFileInfo(path).isSymLink() || QFileInfo::exists(path)); // left as it was
}

QTEST_GUILESS_MAIN(FolderLockTest)
#include "FolderLockTest.moc"
