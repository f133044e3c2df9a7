// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChangeApplier.h"
#include "FolderChanges.h"
#include "FolderFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

// What another program changed in the folder, and what the work makes of it: a record
// without unsaved edits follows its page, one with edits keeps them.
class FolderChangeApplierTest : public QObject {
    Q_OBJECT

private slots:
    void apply_data();
    void apply();
};

void FolderChangeApplierTest::apply_data() {
    QTest::addColumn<QString>("change"); // what happens on disk
    QTest::addColumn<QString>("edits");  // of a's comment in the window: unsaved, saved or none
    QTest::addColumn<QString>("commentOfA");
    QTest::addColumn<QString>("hasPageOfA");
    QTest::addColumn<QString>("modifiedOfA");
    QTest::addColumn<QString>("said");
    QTest::newRow("page edited, no edits in the window") << "edit a.htm"
                                                         << ""
                                                         << "from the editor"
                                                         << "1"
                                                         << "0"
                                                         << "прочитана заново: a.htm";
    QTest::newRow("page edited, edits in the window") << "edit a.htm"
                                                      << "unsaved"
                                                      << "typed"
                                                      << "1"
                                                      << "1"
                                                      << "правки в окне не сохранены: a.htm";
    QTest::newRow("page removed") << "remove a.htm"
                                  << ""
                                  << ""
                                  << "0"
                                  << "0"
                                  << "прочитана заново: a.htm";
    // The steps of the saved edit would bring it back over the page read.
    QTest::newRow("page edited, edits saved in the window")
        << "edit a.htm"
        << "saved"
        << "from the editor"
        << "1"
        << "0"
        << "прочитана заново: a.htm. Прежние правки отменить больше нельзя";
    // Read again together: the second page leaves no history to empty, the first did.
    QTest::newRow("two pages edited, edits saved in the window")
        << "edit a.htm and b.htm"
        << "saved"
        << "from the editor"
        << "1"
        << "0"
        << "прочитаны заново: a.htm, b.htm. Прежние правки отменить больше нельзя";
    QTest::newRow("photo added") << "add c.jpg"
                                 << ""
                                 << "page of a"
                                 << "1"
                                 << "0"
                                 << "появился c.jpg): папка будет перечитана";
}

void FolderChangeApplierTest::apply() {
    QFETCH(QString, change);
    QFETCH(QString, edits);
    QFETCH(QString, commentOfA);
    QFETCH(QString, hasPageOfA);
    QFETCH(QString, modifiedOfA);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *photo : {"a.jpg", "b.jpg"})
        writePhoto(folder.path(), photo, QSize(64, 48));
    writeOurPage(folder.path(), "a.htm", "page of a");
    WalkDocument document;
    loadFolder(document, folder.path());
    if (!edits.isEmpty())
        document.setComment(0, "typed");
    if (edits == "saved")
        QCOMPARE(document.savePage(0), QString());

    FolderChanges changes;
    if (change.startsWith("edit a.htm")) {
        writeOurPage(folder.path(), "a.htm", "from the editor", "b.htm");
        changes.changedPages << "a.htm";
        if (change == "edit a.htm and b.htm") {
            writeOurPage(folder.path(), "b.htm", "b from the editor");
            changes.changedPages << "b.htm"; // after a.htm, which empties the history
        }
    } else if (change == "remove a.htm") {
        QVERIFY(QFile::remove(folder.filePath("a.htm")));
        changes.removedPages << "a.htm";
    } else {
        writePhoto(folder.path(), "c.jpg", QSize(64, 48));
        changes.addedPhotos << "c.jpg";
    }
    const QString text = FolderChangeApplier::apply(document, changes);

    QVERIFY2(text.contains(said), qPrintable(text));
    QCOMPARE(document.record(0).PhotoComment, commentOfA);
    QCOMPARE(document.record(0).HasPage, hasPageOfA);
    QCOMPARE(document.record(0).Modified, modifiedOfA);
    if (change.startsWith("edit a.htm") && edits != "unsaved") // the link read finds b by its page
        QCOMPARE(document.record(0).LinkPhoto[5], "1");
    QCOMPARE(document.table().count(), 2);
    // An edit kept can still be undone; one read over cannot come back.
    QCOMPARE(document.history().canUndo(), edits == "unsaved");
    QCOMPARE(text.count("Прежние правки"), edits == "saved" ? 1 : 0);
}

QTEST_MAIN(FolderChangeApplierTest)
#include "FolderChangeApplierTest.moc"
