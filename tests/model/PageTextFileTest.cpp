#include "PageTextFile.h"
#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace pelorin;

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

static QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

static void putFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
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
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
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

// Root passes every permission check; while it lives, the process acts as "nobody" so
// that a read-only folder really is read-only.
class ActAsNobody {
public:
    ActAsNobody()
        : m_wasRoot(geteuid() == 0 && seteuid(65534) == 0) {}
    ~ActAsNobody() {
        if (m_wasRoot && seteuid(0) != 0)
            qFatal("cannot return to root");
    }

private:
    bool m_wasRoot;
};

void PageTextFileTest::writeIntoReadOnlyFolder() {
    QTemporaryDir dir;
    const QString folder = dir.filePath("pages");
    const QString path = folder + "/page.htm";
    QVERIFY(QDir().mkdir(folder));
    putFile(path, "old page\r\n");
    // The page itself stays writable: only the folder forbids the write.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                            QFile::WriteGroup | QFile::ReadOther |
                                            QFile::WriteOther));
    const auto readable = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(dir.path(), readable | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, readable));

    QString message;
    {
        ActAsNobody nobody;
        try {
            PageTextFile::writeLines(path, {"new page"});
        } catch (const FileError &error) {
            message = error.message();
        }
    }
    QFile::setPermissions(folder, readable | QFile::WriteOwner);
    QVERIFY2(message.contains(path), qPrintable(message));
    QCOMPARE(fileBytes(path), QByteArray("old page\r\n"));
}

QTEST_GUILESS_MAIN(PageTextFileTest)
#include "PageTextFileTest.moc"
