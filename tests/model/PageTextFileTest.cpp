// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTextFile.h"
#include "FileCallRecorder.h"
#include "FilePermissionsEnforced.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"
#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace pelorin;
using namespace pelorin::test;

class PageTextFileTest : public QObject {
    Q_OBJECT

private slots:
    void splitLines_data();
    void splitLines();
    void readDecodesAndSplits();
    void readMissingFile();
    void writeExactBytes();
    void writeReplacesLongerFile();
    void writeIntoMissingFolder();
    void writeIntoReadOnlyFolder();
    void writeReadOnlyPageKeepsIt();
    void writeOnFullDiskKeepsOldPage_data();
    void writeOnFullDiskKeepsOldPage();
    void writeLongestNames_data();
    void writeLongestNames();
    void writeKeepsThePageMode();
    void newPageFollowsTheUmask_data();
    void newPageFollowsTheUmask();
    void readRefusesWhatIsNoPage_data();
    void readRefusesWhatIsNoPage();
    void writeRefusesWhatIsNoPlainFile_data();
    void writeRefusesWhatIsNoPlainFile();
    void writeGoesThroughLinks_data();
    void writeGoesThroughLinks();
    void temporaryFileLiesBesideThePage_data();
    void temporaryFileLiesBesideThePage();
    void flushedBeforeRenamed();
    void failedRenameKeepsOldPage();
};

void PageTextFileTest::splitLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("empty") << "" << QStringList{};
    QTest::newRow("no break") << "a" << QStringList{"a"};
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("no final break") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("empty line in the middle") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("LF then CR") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("only a break") << "\r\n" << QStringList{""};
    QTest::newRow("trailing empty line") << "a\r\n\r\n" << QStringList{"a", ""};
    QTest::newRow("NUL ends the text")
        << QString("a\nb") + QChar(0) + "c\nd" << QStringList{"a", "b"};
    QTest::newRow("NUL at the start") << QString(QChar(0)) + "a" << QStringList{};
    const QString longLine(5000, u'x');
    QTest::newRow("5000 characters")
        << "a\r\n" + longLine + "\r\nb" << QStringList{"a", longLine, "b"};
}

void PageTextFileTest::splitLines() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(PageTextFile::splitLines(text), lines);
}

void PageTextFileTest::readDecodesAndSplits() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, "<!-- DATA\r\n\xc2\xef\xe5\xf0\xb8\xe4\n\r\n\x88\r\n");
    QCOMPARE(PageTextFile::readLines(path), (QStringList{"<!-- DATA", "Вперёд", "", "€"}));
}

void PageTextFileTest::readMissingFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.htm");
    try {
        PageTextFile::readLines(path);
        QFAIL("reading a missing file did not throw");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(path) && error.message().contains("не найдены"),
                 qPrintable(error.message()));
    }
    // A folder is not a page either.
    QVERIFY_THROWS_EXCEPTION(FileError, PageTextFile::readLines(dir.path()));
}

void PageTextFileTest::writeExactBytes() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    PageTextFile::writeLines(path, {"<AREA ALT='Вперёд'>", "", "€ ✓ 😀", "</HTML>"});
    QCOMPARE(fileBytes(path), QByteArray("<AREA ALT='\xc2\xef\xe5\xf0\xb8\xe4'>\r\n"
                                         "\r\n"
                                         "\x88 &#10003; &#128512;\r\n"
                                         "</HTML>\r\n"));
}

void PageTextFileTest::writeReplacesLongerFile() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, QByteArray(1000, 'x'));
    PageTextFile::writeLines(path, {"short"});
    QCOMPARE(fileBytes(path), QByteArray("short\r\n"));
}

void PageTextFileTest::writeIntoMissingFolder() {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone/page.htm");
    try {
        PageTextFile::writeLines(path, {"a"});
        QFAIL("writing into a missing folder did not throw");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
}

// The message of the FileError call throws, empty when it throws none. A call still waiting
// on fifo after 20 seconds is let go by opening the pipe's other end, and the test fails.
static QString errorWithin(const std::function<void()> &call, const QString &fifo, int other) {
    auto running = std::async(std::launch::async, [&call]() -> QString {
        try {
            call();
        } catch (const FileError &error) {
            return error.message();
        }
        return QString();
    });
    if (running.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        const int end = ::open(QFile::encodeName(fifo).constData(), other | O_NONBLOCK);
        running.wait();
        ::close(end);
        return QStringLiteral("<waited on the pipe>");
    }
    return running.get();
}

// What a failed write must leave: the old page byte for byte and no other file.
static void checkUntouched(const QString &folder, const QString &page, const QByteArray &old) {
    QCOMPARE(fileBytes(QDir(folder).filePath(page)), old);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{page});
}

void PageTextFileTest::writeIntoReadOnlyFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("pages");
    const QString path = folder + "/page.htm";
    QVERIFY(QDir().mkdir(folder));
    putFile(path, "old page\r\n");
    // The page itself stays writable: only the folder forbids the write.
    const auto readable = QFile::ReadOwner | QFile::ExeOwner;
    QVERIFY(QFile::setPermissions(folder, readable));

    QString message;
    {
        FilePermissionsEnforced enforced;
        try {
            PageTextFile::writeLines(path, {"new page"});
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    QFile::setPermissions(folder, readable | QFile::WriteOwner);
    QVERIFY2(message.contains(path) && message.contains("нет прав доступа"), qPrintable(message));
    checkUntouched(folder, "page.htm", "old page\r\n");
}

void PageTextFileTest::writeReadOnlyPageKeepsIt() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, "old page\r\n");
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    {
        FilePermissionsEnforced enforced;
        QVERIFY_THROWS_EXCEPTION(FileError, PageTextFile::writeLines(path, {"new page"}));
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    checkUntouched(dir.path(), "page.htm", "old page\r\n");
}

// Rows: how many bytes a file may grow to, as on a disk with that much room.
void PageTextFileTest::writeOnFullDiskKeepsOldPage_data() {
    QTest::addColumn<int>("room");
    QTest::newRow("no room") << 0;
    QTest::newRow("room for part of the page") << 1000;
    QTest::newRow("room for one byte less") << 10001;
}

void PageTextFileTest::writeOnFullDiskKeepsOldPage() {
    QFETCH(int, room);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    const QByteArray old = "<P>old page, 23 bytes\r\n";
    putFile(path, old);

    QString message;
    {
        FileSizeLimit full{rlim_t(room)};
        try {
            // 10,000 characters and CR LF.
            PageTextFile::writeLines(path, {QString(10000, u'x')});
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    QVERIFY2(message.contains(path) && message.contains("файл больше, чем позволено записать"),
             qPrintable(message));
    checkUntouched(dir.path(), "page.htm", old);

    // With room enough the same write goes through.
    {
        FileSizeLimit roomEnough(10002);
        PageTextFile::writeLines(path, {QString(10000, u'x')});
    }
    QCOMPARE(fileBytes(path), QByteArray(10000, 'x') + "\r\n");
}

// Rows: page names up to the longest the file system takes (255 bytes).
void PageTextFileTest::writeLongestNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("255 Latin bytes") << QString(251, u'a') + ".htm";
    QTest::newRow("249 bytes") << QString(245, u'b') + ".htm";
    QTest::newRow("124 Cyrillic letters") << QString(124, u'ж') + ".htm";
    QTest::newRow("125 Cyrillic letters, 254 bytes") << QString(125, u'я') + ".htm";
}

void PageTextFileTest::writeLongestNames() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    putFile(path, "old\r\n");
    PageTextFile::writeLines(path, {"Ёж"});
    checkUntouched(dir.path(), name, "\xa8\xe6\r\n");
}

void PageTextFileTest::writeKeepsThePageMode() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, "old\r\n");
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(path, mode));
    PageTextFile::writeLines(path, {"new"});
    QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
             mode);
}

void PageTextFileTest::newPageFollowsTheUmask_data() {
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("mode");
    QTest::newRow("022") << 022 << 0644;
    QTest::newRow("027") << 027 << 0640;
    QTest::newRow("077") << 077 << 0600;
}

void PageTextFileTest::newPageFollowsTheUmask() {
    QFETCH(int, umask);
    QFETCH(int, mode);
    QTemporaryDir dir;
    const QString path = dir.filePath("new.htm");
    const mode_t before = ::umask(mode_t(umask));
    PageTextFile::writeLines(path, {"new"});
    const mode_t during = ::umask(before);
    QCOMPARE(int(during), umask); // the umask itself is left as it was
    struct stat written {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &written), 0);
    QCOMPARE(int(written.st_mode & 07777), mode);
}

// Rows: what lies under a page's name; the read fails naming the file and the reason. A
// pipe without a writer is refused at once, never waited on.
void PageTextFileTest::readRefusesWhatIsNoPage_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");
    QTest::newRow("5 MB of line breaks") << "file" << qint64(5 << 20) << "больше 4 МБ";
    QTest::newRow("4 MB of line breaks") << "file" << qint64(4 << 20) << "строк";
    QTest::newRow("one byte over 4 MB") << "file" << qint64((4 << 20) + 1) << "больше 4 МБ";
    QTest::newRow("65536 lines") << "lines" << qint64(65536 * 64) << "";
    QTest::newRow("65537 line breaks") << "file" << qint64(65537) << "строк";
    QTest::newRow("4 MB of 65536 lines") << "lines" << qint64(4 << 20) << "";
    QTest::newRow("FIFO") << "fifo" << qint64(0) << "канал";
    QTest::newRow("folder") << "folder" << qint64(0) << "папка";
}

void PageTextFileTest::readRefusesWhatIsNoPage() {
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    if (kind == "file")
        putFile(path, QByteArray(size, '\n'));
    else if (kind == "lines")
        putFile(path, QByteArray(QByteArray(63, 'x') + '\n').repeated(size / 64));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        QVERIFY(QDir().mkdir(path));
    qsizetype lines = -1;
    const QString message =
        errorWithin([&] { lines = PageTextFile::readLines(path).size(); }, path, O_WRONLY);
    if (reason.isEmpty()) {
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QCOMPARE(lines, kind == "lines" ? size / 64 : size);
    } else {
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
    }
}

// Rows: what lies under the page's name, by itself or at the end of a link; the write
// fails at once naming it, leaves it as it was and no temporary file behind.
void PageTextFileTest::writeRefusesWhatIsNoPlainFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "канал";
    QTest::newRow("link to a FIFO") << "link to fifo"
                                    << "канал";
    QTest::newRow("link to a device") << "link to device"
                                      << "устройство";
    QTest::newRow("folder") << "folder"
                            << "папка";
}

void PageTextFileTest::writeRefusesWhatIsNoPlainFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    const QString fifo = kind == "fifo" ? path : dir.filePath("pipe");
    if (kind.contains("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (kind == "link to fifo")
        QVERIFY(QFile::link("pipe", path));
    else if (kind == "link to device")
        QVERIFY(QFile::link("/dev/null", path));
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(path));

    const QString message =
        errorWithin([&] { PageTextFile::writeLines(path, {"new page"}); }, fifo, O_RDONLY);
    QVERIFY2(message.contains("page.htm") || message.contains("pipe") ||
                 message.contains("/dev/null"),
             qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QFileInfo after(path);
    QCOMPARE(after.isSymLink(), kind.startsWith("link"));
    if (kind == "folder")
        QVERIFY(after.isDir());
    QVERIFY(QDir(dir.path()).entryList({".pelorin-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// Rows: a page that is a link keeps being that link; the file it leads to takes the new
// text, and no temporary file is left in either folder.
void PageTextFileTest::writeGoesThroughLinks_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("targetExists");
    QTest::newRow("relative link into another folder") << "real/page.htm"
                                                       << "real/page.htm" << true;
    QTest::newRow("absolute link") << "<abs>real/page.htm"
                                   << "real/page.htm" << true;
    QTest::newRow("link to a link") << "hop.htm"
                                    << "real/page.htm" << true;
    QTest::newRow("link to a page not written yet") << "real/new.htm"
                                                    << "real/new.htm" << false;
}

void PageTextFileTest::writeGoesThroughLinks() {
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, targetExists);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("real"));
    if (targetExists) {
        putFile(dir.filePath(target), "old page\r\n");
        QVERIFY(QFile::setPermissions(dir.filePath(target),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    if (link == "hop.htm")
        QVERIFY(QFile::link(target, dir.filePath("hop.htm")));
    const QString linkTarget = link.startsWith("<abs>") ? dir.filePath(link.mid(5)) : QString(link);
    const QString path = dir.filePath("page.htm");
    QVERIFY(QFile::link(linkTarget, path));

    PageTextFile::writeLines(path, {"new page"});
    QVERIFY(QFileInfo(path).isSymLink());
    QCOMPARE(QFile::symLinkTarget(path),
             QFileInfo(QDir(dir.path()), linkTarget).absoluteFilePath());
    QCOMPARE(fileBytes(dir.filePath(target)), QByteArray("new page\r\n"));
    if (targetExists)
        QCOMPARE(QFile::permissions(dir.filePath(target)) & 0x7070,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    for (const QString &folder : {dir.path(), dir.filePath("real")})
        QVERIFY(QDir(folder).entryList({".pelorin-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

// Rows: TMPDIR as it may be set; the temporary file belongs beside the page, on its file
// system, whatever TMPDIR says.
void PageTextFileTest::temporaryFileLiesBesideThePage_data() {
    QTest::addColumn<QString>("tmpdir");
    QTest::newRow("missing folder") << "missing";
    QTest::newRow("read-only folder") << "read-only";
    QTest::newRow("another file system") << "/dev/shm";
}

void PageTextFileTest::temporaryFileLiesBesideThePage() {
    QFETCH(QString, tmpdir);
    QTemporaryDir dir;
    QTemporaryDir other;
    QString value = tmpdir;
    if (tmpdir == "missing")
        value = other.filePath("gone");
    if (tmpdir == "read-only") {
        value = other.path();
        QVERIFY(QFile::setPermissions(value, QFile::ReadOwner | QFile::ExeOwner));
    }
    if (tmpdir == "/dev/shm" && !QFileInfo(value).isWritable())
        QSKIP("no /dev/shm here");
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(value));
    const QString path = dir.filePath("page.htm");
    putFile(path, "old\r\n");
    QString message;
    {
        FilePermissionsEnforced enforced;
        FileCallRecorder::reset();
        try {
            PageTextFile::writeLines(path, {"new"});
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    qputenv("TMPDIR", saved);
    QFile::setPermissions(other.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(message.isEmpty(), qPrintable(message));
    // One rename within the page's folder: a rename across file systems would fail.
    QCOMPARE(FileCallRecorder::syncedRenames() + FileCallRecorder::unsyncedRenames(), 1);
    checkUntouched(dir.path(), "page.htm", "new\r\n");
}

void PageTextFileTest::flushedBeforeRenamed() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, "old\r\n");
    FileCallRecorder::reset();
    PageTextFile::writeLines(path, {"new"});
    QCOMPARE(FileCallRecorder::syncedRenames(), 1);
    QCOMPARE(FileCallRecorder::unsyncedRenames(), 0);
}

void PageTextFileTest::failedRenameKeepsOldPage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.htm");
    putFile(path, "old page\r\n");
    FileCallRecorder::reset();
    FileCallRecorder::failRenames(EIO);
    QString message;
    try {
        PageTextFile::writeLines(path, {"new page"});
    } catch (const FileError &error) {
        message = error.message();
    }
    FileCallRecorder::reset();
    QVERIFY2(message.contains(path), qPrintable(message));
    checkUntouched(dir.path(), "page.htm", "old page\r\n");
}

QTEST_GUILESS_MAIN(PageTextFileTest)
#include "PageTextFileTest.moc"
