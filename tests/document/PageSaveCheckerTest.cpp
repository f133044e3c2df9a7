// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestFiles.h"
#include "TestPhotos.h"
#include "WalkDocument.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const QByteArray OurPage = "<HTML>\r\n<!-- DATA\r\n0\r\n-->\r\n</HTML>\r\n";
const QByteArray HandPage = "<HTML>\r\n<P>written by hand</P>\r\n</HTML>\r\n";

void setModified(const QString &path, const QDateTime &time) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// Loads photos of folder into document, each with a picture of 60 by 44 on its page; edit
// changes the table as the pages would have it.
void loadPhotos(WalkDocument &document, const QString &folder, const QStringList &photos,
                const std::function<void(PhotoTable &)> &edit = {}) {
    ScanResult scan;
    for (const QString &photo : photos) {
        scan.table.AddBlankRecord();
        scan.table.at(scan.table.count() - 1).PhotoFile = photo;
        scan.pixelSizes.emplace_back(64, 48);
    }
    if (edit)
        edit(scan.table);
    document.load(folder, std::move(scan));
}

} // namespace

// What another program did to a photo and its page between reading the folder and saving
// the page, and what the save makes of it.
class PageSaveCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void overwriteOnceAllowed();
    void reloadReadsThePageAgain();
    void readOnlyFolderRefusesEverySave();
    void pageLinkedToAnotherPhotosPageIsNotWritten();
};

void PageSaveCheckerTest::check_data() {
    QTest::addColumn<QByteArray>("pageAtLoad"); // empty: no page
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("named"); // what the message names
    using V = PageSaveChecker::Verdict;
    QTest::newRow("nothing changed") << OurPage << "" << int(V::Write) << "";
    QTest::newRow("page edited") << OurPage << "edit page" << int(V::PageChanged) << "a.htm";
    QTest::newRow("page edited, same size and time")
        << OurPage << "edit page in place" << int(V::PageChanged) << "a.htm";
    QTest::newRow("page only touched") << OurPage << "touch page" << int(V::Write) << "";
    QTest::newRow("page appeared") << QByteArray() << "edit page" << int(V::PageChanged) << "a.htm";
    QTest::newRow("page removed") << OurPage << "remove page" << int(V::Write) << "";
    QTest::newRow("page written by hand") << HandPage << "" << int(V::HandWritten) << "a.htm";
    QTest::newRow("photo removed") << OurPage << "remove photo" << int(V::PhotoGone) << "a.jpg";
    QTest::newRow("photo of another size")
        << OurPage << "photo 80x48" << int(V::PhotoResized) << "a.jpg";
    QTest::newRow("photo of the same size") << OurPage << "photo 64x48" << int(V::Write) << "";
    QTest::newRow("photo replaced by another file of the same size")
        << OurPage << "replace photo" << int(V::PhotoReplaced) << "a.jpg";
    QTest::newRow("folder replaced by another of the same name")
        << OurPage << "replace folder" << int(V::FolderReplaced) << "Vwalk";
    QTest::newRow("folder replaced, no page in either")
        << QByteArray() << "replace folder" << int(V::FolderReplaced) << "Vwalk";
}

void PageSaveCheckerTest::check() {
    QFETCH(QByteArray, pageAtLoad);
    QFETCH(QString, change);
    QFETCH(int, verdict);
    QFETCH(QString, named);
    // The folder lies in one of its own, so that another can be made under its name.
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QDir folder(root.filePath("Vwalk"));
    QVERIFY(QDir().mkdir(folder.path()));
    const QString photo = writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    const QString page = folder.filePath("a.htm");
    if (!pageAtLoad.isEmpty())
        putFile(page, pageAtLoad);
    // Times well in the past, so that any change gets another time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-3600);
    setModified(photo, before);
    if (!pageAtLoad.isEmpty())
        setModified(page, before);
    WalkDocument document;
    loadPhotos(document, folder.path(), {"a.jpg"}, [&](PhotoTable &table) {
        table.at(0).HasPage = pageAtLoad.isEmpty() ? "0" : "1";
        table.at(0).Modified = "1";
    });

    if (change == "edit page") {
        putFile(page, "<HTML>\r\n<P>another program</P>\r\n</HTML>\r\n");
    } else if (change == "edit page in place") {
        QByteArray same = OurPage;
        same.replace("0\r\n", "1\r\n");
        putFile(page, same);
        setModified(page, before);
    } else if (change == "touch page") {
        setModified(page, before.addSecs(60));
    } else if (change == "remove page") {
        QVERIFY(QFile::remove(page));
    } else if (change == "remove photo") {
        QVERIFY(QFile::remove(photo));
    } else if (change == "replace photo") {
        // Another file, of the same size and time, renamed over the photo.
        writePhoto(folder.path(), "new.jpg", QSize(64, 48), QColor(10, 200, 10));
        setModified(folder.filePath("new.jpg"), before);
        QCOMPARE(::rename(QFile::encodeName(folder.filePath("new.jpg")).constData(),
                          QFile::encodeName(photo).constData()),
                 0);
    } else if (change == "replace folder") {
        // The folder moved away, and another made under its name with a photo and a page of
        // the same names and sizes.
        QVERIFY(QDir().rename(folder.path(), root.filePath("Vwalk.old")));
        QVERIFY(QDir().mkdir(folder.path()));
        writePhoto(folder.path(), "a.jpg", QSize(64, 48), QColor(10, 200, 10));
        setModified(photo, before);
        if (!pageAtLoad.isEmpty()) {
            putFile(page, pageAtLoad);
            setModified(page, before);
        }
    } else if (change.startsWith("photo ")) {
        const QStringList size = change.mid(6).split('x');
        writePhoto(folder.path(), "a.jpg", QSize(size[0].toInt(), size[1].toInt()),
                   QColor(10, 200, 10));
    }
    const QByteArray onDisk = fileBytes(page);

    const PageSaveChecker::Outcome outcome = document.checkSave(0);
    QCOMPARE(int(outcome.verdict), verdict);
    QVERIFY2(outcome.message.contains(named), qPrintable(outcome.message));
    QCOMPARE(outcome.message.isEmpty(), named.isEmpty());

    const QString failure = document.savePage(0);
    if (verdict == int(PageSaveChecker::Verdict::Write)) {
        QCOMPARE(failure, QString());
        QVERIFY(fileBytes(page).contains("<!-- DATA\r\n"));
        QCOMPARE(document.record(0).Modified, "0");
    } else {
        // Nothing written, the edit kept, and the reason names the file.
        QVERIFY2(failure.contains(named), qPrintable(failure));
        QCOMPARE(fileBytes(page), onDisk);
        QCOMPARE(document.record(0).Modified, "1");
        if (change == "replace folder") {
            QCOMPARE(QFile::exists(page), !pageAtLoad.isEmpty());
            QCOMPARE(QFile::exists(root.filePath("Vwalk.old/a.htm")), !pageAtLoad.isEmpty());
        }
    }
}

// The user agreed to replace the page as it was then: a later change by the other program
// is asked about again.
void PageSaveCheckerTest::overwriteOnceAllowed() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString page = folder.filePath("a.htm");
    putFile(page, HandPage);
    WalkDocument document;
    loadPhotos(document, folder.path(), {"a.jpg"});
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::HandWritten);

    document.allowOverwrite(0);
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::Write);
    putFile(page, "<HTML>changed again</HTML>\r\n");
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::PageChanged);
    document.allowOverwrite(0);
    QCOMPARE(document.savePage(0), QString());
    QVERIFY(fileBytes(page).contains("<!-- DATA\r\n"));
    // What was written is ours.
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::Write);
}

// Reading the page again takes what the other program wrote and drops the window's edit.
void PageSaveCheckerTest::reloadReadsThePageAgain() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    writePhoto(folder.path(), "b.jpg", QSize(64, 48));
    WalkDocument document;
    loadPhotos(document, folder.path(), {"a.jpg", "b.jpg"});
    document.setLink(0, 5, 1);
    QCOMPARE(document.savePage(0), QString());
    // Another program sets the comment; the link stays.
    QStringList lines = QString::fromLatin1(fileBytes(folder.filePath("a.htm"))).split("\r\n");
    const int marker = int(lines.indexOf("<!-- DATA"));
    QVERIFY(marker >= 0);
    lines[marker + 3] = "from the editor";
    putFile(folder.filePath("a.htm"), lines.join("\r\n").toLatin1());
    document.setComment(0, "typed in the window");
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::PageChanged);

    document.reloadPage(0);

    QCOMPARE(document.record(0).PhotoComment, "from the editor");
    QCOMPARE(document.record(0).LinkOn[5], "1");
    QCOMPARE(document.record(0).LinkPhoto[5], "1");
    QCOMPARE(document.record(0).HasPage, "1");
    QCOMPARE(document.record(0).Modified, "0");
    QCOMPARE(document.checkSave(0).verdict, PageSaveChecker::Verdict::Write);
}

void PageSaveCheckerTest::readOnlyFolderRefusesEverySave() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WalkDocument document;
    loadPhotos(document, folder.path(), {"a.jpg"});
    document.setReadOnly(true);
    document.setComment(0, "x");

    const QString failure = document.savePage(0);

    QVERIFY2(failure.contains("a.htm") && failure.contains("только для чтения"),
             qPrintable(failure));
    QVERIFY(!QFile::exists(folder.filePath("a.htm")));
    QCOMPARE(document.record(0).Modified, "1");
}

// b.htm leads to a.htm: b's save would replace a's page. Refused, the edit kept.
void PageSaveCheckerTest::pageLinkedToAnotherPhotosPageIsNotWritten() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    putFile(folder.filePath("a.htm"), OurPage);
    QVERIFY(QFile::link("a.htm", folder.filePath("b.htm")));
    WalkDocument document;
    loadPhotos(document, folder.path(), {"a.jpg", "b.jpg"},
               [](PhotoTable &table) { table.at(0).HasPage = table.at(1).HasPage = "1"; });
    document.setComment(1, "b's own");

    const QString failure = document.savePage(1);

    QVERIFY2(failure.contains("b.htm") && failure.contains("a.htm"), qPrintable(failure));
    QCOMPARE(fileBytes(folder.filePath("a.htm")), OurPage);
    QVERIFY(QFileInfo(folder.filePath("b.htm")).isSymLink());
    QCOMPARE(document.record(1).Modified, "1");
    // a's own page is written as ever.
    document.setComment(0, "a's own");
    QCOMPARE(document.savePage(0), QString());
    QVERIFY(fileBytes(folder.filePath("a.htm")).contains("a's own"));
}

QTEST_MAIN(PageSaveCheckerTest)
#include "PageSaveCheckerTest.moc"
