#include "PageTextFile.h"
#include "../support/FilePermissionsEnforced.h"
#include "../support/FileSizeLimit.h"
#include "../support/TestFiles.h"
#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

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

QTEST_GUILESS_MAIN(PageTextFileTest)
#include "PageTextFileTest.moc"
