// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnsavedEdits.h"
#include "FolderFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

// Listing the folder again keeps the edits not saved yet of the photos still there.
class UnsavedEditsTest : public QObject {
    Q_OBJECT

private slots:
    void keptOverANewListing();
    void nothingModifiedNothingKept();
    void openPhotoCarriedOver_data();
    void openPhotoCarriedOver();
    void linkNumbersFollowTheirPhotos();
    void saveCountsFollowTheirPhotos_data();
    void saveCountsFollowTheirPhotos();
};

void UnsavedEditsTest::keptOverANewListing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    writeOurPage(folder.path(), "a.htm", "page of a");
    writeOurPage(folder.path(), "b.htm", "page of b");
    WalkDocument document;
    loadFolder(document, folder.path());
    document.setComment(0, "typed for a");
    document.setLink(1, 5, 2); // b -> c
    document.setComment(1, "typed for b");
    const PhotoRecord editedB = document.record(1);

    // Meanwhile a.jpg is deleted, 0.jpg added before the others, b.htm edited elsewhere.
    const UnsavedEdits edits = UnsavedEdits::take(document);
    QVERIFY(!edits.isEmpty());
    QVERIFY(QFile::remove(folder.filePath("a.jpg")));
    writePhoto(folder.path(), "0.jpg", QSize(64, 48));
    writeOurPage(folder.path(), "b.htm", "edited elsewhere, a little longer");
    loadFolder(document, folder.path());
    QCOMPARE(document.record(1).PhotoFile, "b.jpg");
    QCOMPARE(document.record(1).PhotoComment, "edited elsewhere, a little longer");
    QSignalSpy changed(&document, &WalkDocument::recordChanged);

    const QStringList gone = edits.restore(document).lostEdits;

    QCOMPARE(gone, QStringList{"a.jpg"});
    PhotoRecord expected = editedB;
    expected.LinkPhoto[5] = "2"; // c.jpg is photo 2 of the new listing
    QVERIFY(document.record(1) == expected);
    QCOMPARE(document.record(1).Modified, "1");
    QCOMPARE(document.record(0).Modified, "0");
    QCOMPARE(document.record(2).Modified, "0");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toInt(), 1);
    QVERIFY(document.hasUnsavedWork());
    // b.htm was changed before the new listing: its save still asks.
    QCOMPARE(document.checkSave(1).verdict, PageSaveChecker::Verdict::PageChanged);
}

// An edit carried over a listing in which its link's target moved: the link's photo number
// is the target's number now, and the other numbers stay as they were.
void UnsavedEditsTest::linkNumbersFollowTheirPhotos() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    WalkDocument document;
    loadFolder(document, folder.path());
    QVERIFY(document.setLink(3, 5, 2)); // d -> c
    QVERIFY(document.setLink(3, 3, 0)); // d -> a, which goes
    QVERIFY(document.setLink(1, 7, 3)); // b -> d

    const UnsavedEdits edits = UnsavedEdits::take(document);
    QVERIFY(QFile::remove(folder.filePath("a.jpg")));
    loadFolder(document, folder.path()); // b, c, d
    QCOMPARE(edits.restore(document).lostEdits, QStringList());

    QCOMPARE(document.record(2).PhotoFile, "d.jpg");
    QCOMPARE(document.record(2).LinkPhoto[5], "1");
    QCOMPARE(document.record(2).LinkPage[5], "c.htm");
    QCOMPARE(document.record(2).LinkPhoto[3], "-1"); // a.jpg is gone
    QCOMPARE(document.record(0).PhotoFile, "b.jpg");
    QCOMPARE(document.record(0).LinkPhoto[7], "2");
    QCOMPARE(document.record(0).Modified, "1");
}

// A page saved before a new listing holds the edit: undone after the listing, the photo's
// record is one its page no longer holds, whichever index the photo has now.
void UnsavedEditsTest::saveCountsFollowTheirPhotos_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("index"); // of b.jpg after the listing
    QTest::newRow("to index 0") << "remove a.jpg" << 0;
    QTest::newRow("to index 2") << "add 0.jpg" << 2;
    QTest::newRow("stays at 1") << "" << 1;
}

void UnsavedEditsTest::saveCountsFollowTheirPhotos() {
    QFETCH(QString, change);
    QFETCH(int, index);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    WalkDocument document;
    loadFolder(document, folder.path());
    document.setComment(1, "saved");
    QCOMPARE(document.savePage(1), QString());

    const UnsavedEdits edits = UnsavedEdits::take(document);
    document.keepHistory();
    if (change == "remove a.jpg")
        QVERIFY(QFile::remove(folder.filePath("a.jpg")));
    else if (change == "add 0.jpg")
        writePhoto(folder.path(), "0.jpg", QSize(64, 48));
    loadFolder(document, folder.path());
    QVERIFY(edits.isEmpty());
    QVERIFY(!document.resumeHistory());
    QCOMPARE(document.record(index).PhotoFile, "b.jpg");
    QCOMPARE(document.record(index).Modified, "0");

    document.history().undo();
    QCOMPARE(document.record(index).PhotoComment, QString());
    QCOMPARE(document.record(index).Modified, "1");
    QVERIFY(document.hasUnsavedWork());
}

void UnsavedEditsTest::nothingModifiedNothingKept() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    WalkDocument document;
    loadFolder(document, folder.path());
    const UnsavedEdits edits = UnsavedEdits::take(document);
    QVERIFY(edits.isEmpty());
    QVERIFY(QFile::remove(folder.filePath("a.jpg")));
    loadFolder(document, folder.path());
    QCOMPARE(edits.restore(document).lostEdits, QStringList());
}

void UnsavedEditsTest::openPhotoCarriedOver_data() {
    QTest::addColumn<QString>("before");    // what the window did to the open photo b.jpg
    QTest::addColumn<QString>("elsewhere"); // what another program did meanwhile
    QTest::addColumn<int>("current");       // after the new listing
    QTest::addColumn<QString>("pageText");  // a part of it
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("closed");
    // a.jpg goes in every row: b.jpg moves from index 1 to 0.
    QTest::newRow("typed text, page changed") << "type"
                                              << "edit b.htm" << 0 << "typed by hand" << true << "";
    QTest::newRow("comment edited, page changed")
        << "comment"
        << "edit b.htm" << 0 << "generated" << false << "";
    QTest::newRow("generated, page unchanged") << "generate"
                                               << "" << 0 << "generated" << false << "";
    QTest::newRow("generated, page changed")
        << "generate"
        << "edit b.htm" << 0 << "edited elsewhere" << false << "";
    QTest::newRow("page read, page removed") << ""
                                             << "remove b.htm" << 0 << "" << false << "";
    QTest::newRow("photo gone") << "type"
                                << "remove b.jpg" << -1 << "" << false << "b.jpg";
}

void UnsavedEditsTest::openPhotoCarriedOver() {
    QFETCH(QString, before);
    QFETCH(QString, elsewhere);
    QFETCH(int, current);
    QFETCH(QString, pageText);
    QFETCH(bool, typed);
    QFETCH(QString, closed);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    writeOurPage(folder.path(), "b.htm", "page of b");
    WalkDocument document;
    loadFolder(document, folder.path());
    document.setCurrentPhoto(1);
    document.readPageText();
    QVERIFY(document.pageText().contains("page of b"));
    if (before == "type") {
        document.setPageText("typed by hand");
    } else if (before == "comment") {
        document.setComment(1, "new comment");
        document.showPageText("generated");
    } else if (before == "generate") {
        document.showPageText("generated");
    }

    const UnsavedEdits edits = UnsavedEdits::take(document);
    QVERIFY(QFile::remove(folder.filePath("a.jpg")));
    if (elsewhere == "edit b.htm")
        writeOurPage(folder.path(), "b.htm", "edited elsewhere, a little longer");
    else if (!elsewhere.isEmpty())
        QVERIFY(QFile::remove(folder.filePath(elsewhere.mid(7))));
    loadFolder(document, folder.path());
    document.setCurrentPhoto(-1); // as the window leaves it after a scan
    const UnsavedEdits::Restored restored = edits.restore(document);

    QCOMPARE(document.currentPhoto(), current);
    if (pageText.isEmpty())
        QCOMPARE(document.pageText(), QString());
    else
        QVERIFY2(document.pageText().contains(pageText), qPrintable(document.pageText()));
    QCOMPARE(document.pageTextTyped(), typed);
    QCOMPARE(restored.closedPhoto, closed);
    QCOMPARE(restored.failure, QString());
    if (before == "comment")
        QCOMPARE(document.record(0).PhotoComment, "new comment");
}

QTEST_MAIN(UnsavedEditsTest)
#include "UnsavedEditsTest.moc"
