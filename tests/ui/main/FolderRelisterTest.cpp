// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderRelister.h"
#include "Direction.h"
#include "DirectionCellWidget.h"
#include "FilePermissionsEnforced.h"
#include "FolderBrowserWidget.h"
#include "FolderLoader.h"
#include "FolderWatcher.h"
#include "LinkAreaShape.h"
#include "LowerPaneWidget.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewImageWidget.h"
#include "TestFiles.h"
#include "WindowActions.h"
#include "WorkspaceFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

// Listing the folder again, by the load command or by itself when another program adds or
// removes photos: what is not saved stays, the open photo stays open, and the user is told.
class FolderRelisterTest : public QObject {
    Q_OBJECT

private slots:
    void photosChangedElsewhereAreListed();
    void loadCommandKeepsOpenPhoto_data();
    void loadCommandKeepsOpenPhoto();
    void waitsWhileUserIsBusy_data();
    void waitsWhileUserIsBusy();
    void manyChangesOneListing();
    void photoCopiedSlowlyIsListedWhole();
    void blockStaysWhereItWas();
    void typingGoesOnOverANewListing();
    void historyFollowsItsPhotos_data();
    void historyFollowsItsPhotos();
    void historyDroppedWithItsPhotos_data();
    void historyDroppedWithItsPhotos();
    void relistedText_data();
    void relistedText();
    void folderNotListedKeepsTheWork_data();
    void folderNotListedKeepsTheWork();
};

namespace {

// The photos' left halves tell them apart in the link cells.
const QColor RedLeft(220, 30, 30);
const QColor GreenLeft(30, 200, 40);
const QColor BlueLeft(30, 40, 220);
const QColor YellowLeft(240, 230, 30);

QStringList photoFiles(const WalkDocument &document) {
    QStringList files;
    for (int i = 0; i < document.table().count(); ++i)
        files << document.record(i).PhotoFile;
    return files;
}

bool leftHalfIs(const QImage &picture, QColor colour) {
    return !picture.isNull() &&
           sameColour(picture.pixelColor(picture.width() / 4, picture.height() / 2), colour);
}

// b.jpg and c.jpg, listed again only by the load command, b's comment edited.
std::unique_ptr<MainWindow> openWithBEdited(const QString &folder) {
    writePhoto(folder, "b.jpg", QSize(64, 48), GreenLeft);
    writePhoto(folder, "c.jpg", QSize(64, 48), BlueLeft);
    std::unique_ptr<MainWindow> window = openWindow(folder);
    window->folderWatcher()->stop();
    window->document().setComment(0, "правка b");
    return window;
}

} // namespace

// A file manager deletes a.jpg and copies 0a.jpg and 0b.jpg in while b.jpg is open with
// unsaved edits and typed page text: b.jpg moves from index 1 to 2 and stays open as it was.
void FolderRelisterTest::photosChangedElsewhereAreListed() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48), RedLeft);
    writePhoto(folder.path(), "b.jpg", QSize(64, 48), GreenLeft);
    writePhoto(folder.path(), "c.jpg", QSize(64, 48), BlueLeft);
    const auto window = openWindow(folder.path());
    WalkDocument &document = window->document();
    window->photoSelector()->openPhoto(1);
    QVERIFY(document.setLink(1, Right, 2));
    document.setComment(1, "правка b");
    document.setComment(0, "правка a");
    document.setPageText("текст b");
    document.setSelectedPhotos({0, 2}); // a and c chosen
    window->photoBlock()->setFocusedIndex(2);
    QSignalSpy byItself(window->folderRelister(), &FolderRelister::relistedByItself);

    QVERIFY(QFile::remove(QDir(folder.path()).filePath("a.jpg")));
    writePhoto(folder.path(), "0a.jpg", QSize(64, 48), YellowLeft);
    writePhoto(folder.path(), "0b.jpg", QSize(64, 48), YellowLeft);

    const QStringList listed{"0a.jpg", "0b.jpg", "b.jpg", "c.jpg"};
    QTRY_COMPARE_WITH_TIMEOUT(photoFiles(document), listed, 30000);
    QCOMPARE(byItself.count(), 1);
    QCOMPARE(window->photoBlock()->count(), 4);
    QCOMPARE(window->folderBrowser()->photoFiles(), listed);
    QCOMPARE(document.currentPhoto(), 2);
    QCOMPARE(document.record(2).PhotoComment, "правка b");
    QCOMPARE(document.record(2).Modified, "1");
    QCOMPARE(document.record(2).LinkPhoto[Right], "3");
    QCOMPARE(document.pageText(), "текст b");
    QVERIFY(document.pageTextTyped());
    QVERIFY(leftHalfIs(window->previewImage()->picture(), GreenLeft));
    QVERIFY(leftHalfIs(window->hrefCell(Right)->picture(), BlueLeft));
    QVERIFY(window->areaShape(Right)->isVisible());
    QCOMPARE(window->commentBox()->text(), "правка b");
    QCOMPARE(document.selectedPhotos(), std::vector<int>{3});
    QCOMPARE(window->photoBlock()->focusedIndex(), 3);
    // The steps named photos by their old places.
    QCOMPARE(document.history().count(), 0);
    QVERIFY(!window->actions().undo()->isEnabled());
    const QString said = window->statusBar()->currentMessage();
    for (const char *part : {"Папка перечитана: появились 0a.jpg, 0b.jpg; удалён a.jpg",
                             "Несохранённые правки пропали вместе с фотографией: a.jpg",
                             "Прежние правки отменить больше нельзя"})
        QVERIFY2(said.contains(QString::fromUtf8(part)), qPrintable(said));
}

void FolderRelisterTest::loadCommandKeepsOpenPhoto_data() {
    QTest::addColumn<QString>("removed");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("said");
    QTest::newRow("another photo removed") << "a.jpg" << 0 << "Папка перечитана: удалён a.jpg";
    QTest::newRow("the open photo removed")
        << "b.jpg" << -1
        << "Папка перечитана: удалён b.jpg. Открытая фотография b.jpg закрыта: её больше "
           "нет в папке";
}

void FolderRelisterTest::loadCommandKeepsOpenPhoto() {
    QFETCH(QString, removed);
    QFETCH(int, current);
    QFETCH(QString, said);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48), RedLeft);
    writePhoto(folder.path(), "b.jpg", QSize(64, 48), GreenLeft);
    writePhoto(folder.path(), "c.jpg", QSize(64, 48), BlueLeft);
    writePage(folder.path(), "b.htm", linkedRecord({}, "страница b"));
    const auto window = openWindow(folder.path());
    window->folderWatcher()->stop(); // the load command alone lists the folder here
    window->photoSelector()->openPhoto(1);
    QVERIFY(window->document().pageText().contains("<!-- DATA")); // the page as read
    QVERIFY(QFile::remove(QDir(folder.path()).filePath(removed)));

    window->actions().loadPhotos()->trigger();

    QCOMPARE(window->document().currentPhoto(), current);
    QCOMPARE(window->statusBar()->currentMessage(), said);
    if (current >= 0) {
        QCOMPARE(window->commentBox()->text(), "страница b");
        QVERIFY(window->document().pageText().contains("<!-- DATA"));
        QVERIFY(leftHalfIs(window->previewImage()->picture(), GreenLeft));
    } else {
        QCOMPARE(window->document().pageText(), QString());
        QVERIFY(window->previewImage()->picture().isNull());
    }
}

void FolderRelisterTest::waitsWhileUserIsBusy_data() {
    QTest::addColumn<QString>("busy");
    QTest::newRow("modal dialog") << "dialog";
    QTest::newRow("menu") << "menu";
    QTest::newRow("scan") << "scan";
}

void FolderRelisterTest::waitsWhileUserIsBusy() {
    QFETCH(QString, busy);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    writePhoto(folder.path(), "b.jpg", QSize(64, 48));
    const auto window = openWindow(folder.path());
    FolderRelister &relister = *window->folderRelister();
    QDialog dialog(window.get());
    QMenu menu(window.get());
    menu.addAction("пункт");
    if (busy == "dialog") {
        dialog.setModal(true);
        dialog.show();
        QTRY_VERIFY(QApplication::activeModalWidget() == &dialog);
    } else if (busy == "menu") {
        menu.popup(window->mapToGlobal(QPoint(20, 20)));
        QTRY_VERIFY(QApplication::activePopupWidget() == &menu);
    }
    writePhoto(folder.path(), "c.jpg", QSize(64, 48));
    window->folderWatcher()->look();
    QVERIFY(relister.isPending());

    if (busy == "scan") {
        bool relistedDuringScan = true;
        connect(window->folderLoader(), &FolderLoader::started, this,
                [&] { relistedDuringScan = relister.relistIfFree(); });
        window->actions().loadPhotos()->trigger();
        QVERIFY(!relistedDuringScan);
        QCOMPARE(photoFiles(window->document()), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
        return;
    }
    QVERIFY(relister.userIsBusy());
    QVERIFY(!relister.relistIfFree());
    QCOMPARE(photoFiles(window->document()), QStringList({"a.jpg", "b.jpg"}));
    QVERIFY(relister.isPending());

    dialog.close();
    menu.close();
    QTRY_COMPARE_WITH_TIMEOUT(photoFiles(window->document()),
                              QStringList({"a.jpg", "b.jpg", "c.jpg"}), 30000);
    QVERIFY(!relister.isPending());
}

// A file manager copying fifty photos is seen as several bursts of changes: the folder is
// listed once, when it has become quiet.
void FolderRelisterTest::manyChangesOneListing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    const auto window = openWindow(folder.path());
    QSignalSpy byItself(window->folderRelister(), &FolderRelister::relistedByItself);
    QSignalSpy rebuilt(window.get(), &MainWindow::workspaceRebuilt);

    for (int i = 1; i <= 50; ++i) {
        writePhoto(folder.path(), QStringLiteral("copy%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                   QSize(32, 24));
        if (i % 10 == 0)
            window->folderWatcher()->look();
    }

    QTRY_COMPARE_WITH_TIMEOUT(window->document().table().count(), 51, 30000);
    QCOMPARE(byItself.count(), 1);
    QCOMPARE(rebuilt.count(), 1);
    QVERIFY(!window->folderRelister()->isPending());
    QVERIFY2(window->statusBar()->currentMessage().startsWith(
                 "Папка перечитана: появились copy01.jpg, copy02.jpg"),
             qPrintable(window->statusBar()->currentMessage()));
}

// The copy stalls longer than the folder must be quiet: the listing shows the photo as far
// as it was written, and lists it again once the rest has come, written in place.
void FolderRelisterTest::photoCopiedSlowlyIsListedWhole() {
    QTemporaryDir folder, source;
    QVERIFY(folder.isValid() && source.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    const QByteArray whole = fileBytes(writePhoto(source.path(), "b.jpg", QSize(640, 480)));
    const auto window = openWindow(folder.path());
    const QString copy = QDir(folder.path()).filePath("b.jpg");
    putFile(copy, whole.left(whole.size() / 2));
    window->folderWatcher()->look();
    QVERIFY(window->folderRelister()->relistIfFree());
    QCOMPARE(photoFiles(window->document()), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(window->document().work().damaged, QStringList{"b.jpg"});

    {
        QFile rest(copy);
        QVERIFY(rest.open(QIODevice::Append));
        QCOMPARE(rest.write(whole.mid(whole.size() / 2)), whole.size() - whole.size() / 2);
    }

    QTRY_VERIFY_WITH_TIMEOUT(window->document().work().damaged.isEmpty(), 30000);
    QCOMPARE(photoFiles(window->document()), QStringList({"a.jpg", "b.jpg"}));
    QCOMPARE(window->document().work().pixelSizes.at(1), QSize(640, 480));
}

// A photo added at the end does not scroll the block back to the top.
void FolderRelisterTest::blockStaysWhereItWas() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (int i = 1; i <= 24; ++i)
        writePhoto(folder.path(), QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')),
                   QSize(64, 48));
    const auto window = openWindow(folder.path());
    QScrollBar *scroll = window->photoBlock()->verticalScrollBar();
    QVERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum());
    const int scrolled = scroll->value();
    writePhoto(folder.path(), "p99.jpg", QSize(64, 48));

    window->actions().loadPhotos()->trigger();

    QCOMPARE(window->document().table().count(), 25);
    QCOMPARE(scroll->value(), scrolled);
}

// The user types in the page pane while a file manager adds a photo: the listing waits for a
// pause, and the typing goes on where it was.
void FolderRelisterTest::typingGoesOnOverANewListing() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    writePhoto(folder.path(), "b.jpg", QSize(64, 48));
    const auto window = openWindow(folder.path());
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    window->photoSelector()->openPhoto(0);
    QPlainTextEdit *pane = window->pagePane();
    window->lowerPane()->showView(pane);
    pane->setPlainText("first line\nsecond line"); // as typed
    pane->setFocus();
    QTRY_VERIFY(pane->hasFocus());
    QTextCursor cursor = pane->textCursor();
    cursor.setPosition(14); // after "sec"
    pane->setTextCursor(cursor);
    QTest::keyClick(pane, Qt::Key_X);
    QCOMPARE(window->document().pageText(), "first line\nsecxond line");

    writePhoto(folder.path(), "c.jpg", QSize(64, 48));
    window->folderWatcher()->look();
    QVERIFY(window->folderRelister()->isPending());
    QVERIFY(!window->folderRelister()->relistIfFree()); // a key was pressed just now
    QTRY_COMPARE_WITH_TIMEOUT(window->document().table().count(), 3, 30000);

    QVERIFY(pane->hasFocus());
    QCOMPARE(pane->textCursor().position(), 15);
    QTest::keyClick(pane, Qt::Key_Y);
    QCOMPARE(window->document().pageText(), "first line\nsecxyond line");
    QCOMPARE(pane->toPlainText(), "first line\nsecxyond line");
}

void FolderRelisterTest::historyFollowsItsPhotos_data() {
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("modified");       // b's mark after the listing
    QTest::addColumn<bool>("clean");             // the history after the listing
    QTest::addColumn<QString>("modifiedUndone"); // b's mark with both steps undone
    QTest::addColumn<bool>("cleanUndone");
    QTest::newRow("edits not saved") << false << "1" << false << "0" << true;
    QTest::newRow("edits saved") << true << "0" << true << "1" << false;
}

// b.jpg gets a comment and a link to c.jpg; then a0.jpg comes before it: the steps follow b
// from index 0 to 1 and the link's target from 1 to 2.
void FolderRelisterTest::historyFollowsItsPhotos() {
    QFETCH(bool, saved);
    QFETCH(QString, modified);
    QFETCH(bool, clean);
    QFETCH(QString, modifiedUndone);
    QFETCH(bool, cleanUndone);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto window = openWithBEdited(folder.path());
    WalkDocument &document = window->document();
    QVERIFY(document.setLink(0, Right, 1));
    if (saved)
        QCOMPARE(document.savePage(0), QString());
    writePhoto(folder.path(), "a0.jpg", QSize(64, 48), RedLeft);
    bool undoDuringScan = true;
    connect(window->folderLoader(), &FolderLoader::started, window.get(),
            [&] { undoDuringScan = window->actions().undo()->isEnabled(); });

    window->actions().loadPhotos()->trigger();

    QCOMPARE(photoFiles(document), QStringList({"a0.jpg", "b.jpg", "c.jpg"}));
    QVERIFY(!undoDuringScan);
    QCOMPARE(window->statusBar()->currentMessage(), "Папка перечитана: появился a0.jpg");
    QCOMPARE(document.history().count(), 2);
    QCOMPARE(document.history().isClean(), clean);
    QCOMPARE(document.record(1).Modified, modified);
    QVERIFY(window->actions().undo()->isEnabled());

    window->actions().undo()->trigger();
    QCOMPARE(document.record(1).LinkOn[Right], QString()); // as a blank record has it
    QCOMPARE(document.record(1).PhotoComment, "правка b");
    window->actions().undo()->trigger();
    QCOMPARE(document.record(1).PhotoComment, QString());
    QCOMPARE(document.record(1).Modified, modifiedUndone);
    QCOMPARE(document.history().isClean(), cleanUndone);
    QCOMPARE(document.record(0).PhotoComment, QString());
    QCOMPARE(document.record(0).Modified, "0");

    window->actions().redo()->trigger();
    window->actions().redo()->trigger();
    QCOMPARE(document.record(1).PhotoComment, "правка b");
    QCOMPARE(document.record(1).LinkOn[Right], "1");
    QCOMPARE(document.record(1).LinkPhoto[Right], "2");
    QCOMPARE(document.record(1).LinkPage[Right], "c.htm");
    QCOMPARE(document.record(1).Modified, "1");
    QCOMPARE(document.record(0).Modified, "0");
}

void FolderRelisterTest::historyDroppedWithItsPhotos_data() {
    QTest::addColumn<QString>("removed");   // photo file, empty for none
    QTest::addColumn<QString>("rewritten"); // page file, empty for none
    QTest::addColumn<bool>("dropped");
    QTest::newRow("edited photo removed") << "b.jpg" << QString() << true;
    QTest::newRow("edited photo's page changed") << QString() << "b.htm" << true;
    QTest::newRow("another photo's page changed") << QString() << "c.htm" << false;
    QTest::newRow("another photo removed") << "c.jpg" << QString() << false;
}

// b.jpg's edit is saved; then the folder changes on disk before a new listing.
void FolderRelisterTest::historyDroppedWithItsPhotos() {
    QFETCH(QString, removed);
    QFETCH(QString, rewritten);
    QFETCH(bool, dropped);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto window = openWithBEdited(folder.path());
    WalkDocument &document = window->document();
    QCOMPARE(document.savePage(0), QString());
    if (!removed.isEmpty())
        QVERIFY(QFile::remove(QDir(folder.path()).filePath(removed)));
    if (!rewritten.isEmpty())
        writePage(folder.path(), rewritten, linkedRecord({}, "с диска"));

    window->actions().loadPhotos()->trigger();

    QCOMPARE(document.history().count(), dropped ? 0 : 1);
    QCOMPARE(window->actions().undo()->isEnabled(), !dropped);
    QCOMPARE(
        window->statusBar()->currentMessage().contains("Прежние правки отменить больше нельзя"),
        dropped);
    if (!dropped) {
        window->actions().undo()->trigger();
        QCOMPARE(document.record(0).PhotoFile, "b.jpg");
        QCOMPARE(document.record(0).PhotoComment, QString());
    }
}

void FolderRelisterTest::relistedText_data() {
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("lostEdits");
    QTest::addColumn<QString>("closedPhoto");
    QTest::addColumn<bool>("historyDropped");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing changed")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"a.jpg", "b.jpg"} << QStringList{} << ""
        << false << "Папка перечитана";
    QTest::newRow("added and removed")
        << QStringList{"a.jpg", "b.jpg", "c.jpg"} << QStringList{"0.jpg", "b.jpg", "c.jpg", "d.jpg"}
        << QStringList{} << "" << false << "Папка перечитана: появились 0.jpg, d.jpg; удалён a.jpg";
    QTest::newRow("edits lost, open photo gone, history dropped")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"b.jpg"} << QStringList{"a.jpg"} << "a.jpg"
        << true
        << "Папка перечитана: удалён a.jpg. Несохранённые правки пропали вместе с "
           "фотографией: a.jpg. Открытая фотография a.jpg закрыта: её больше нет в папке. "
           "Прежние правки отменить больше нельзя";
    QTest::newRow("open photo not loaded")
        << QStringList{"a.jpg"} << QStringList{"a.jpg"} << QStringList{} << "a.jpg" << false
        << "Папка перечитана. Открытая фотография a.jpg закрыта: её не удалось загрузить";
}

void FolderRelisterTest::relistedText() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QStringList, lostEdits);
    QFETCH(QString, closedPhoto);
    QFETCH(bool, historyDropped);
    QFETCH(QString, text);
    QCOMPARE(FolderRelister::relistedText(before, after, lostEdits, closedPhoto, historyDropped),
             text);
}

// The folder cannot be read for a moment, or another folder was made under its name: the
// load command lists nothing, drops nothing, says why; a folder unreadable for a moment is
// listed once it can be read, the edits and their history carried over as ever.
void FolderRelisterTest::folderNotListedKeepsTheWork_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("said");
    QTest::newRow("no rights for a moment") << "chmod"
                                            << "не удаётся прочитать";
    QTest::newRow("moved away for a moment") << "rename"
                                             << "не удаётся прочитать";
    QTest::newRow("another folder of its name") << "replace"
                                                << "заменена другой папкой";
}

void FolderRelisterTest::folderNotListedKeepsTheWork() {
    QFETCH(QString, how);
    QFETCH(QString, said);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString folder = root.filePath("walk");
    const QString away = root.filePath("walk.old");
    QVERIFY(QDir().mkdir(folder));
    const auto window = openWithBEdited(folder);
    WalkDocument &document = window->document();
    FolderRelister &relister = *window->folderRelister();
    FilePermissionsEnforced enforced;
    const auto giveBack = [&] {
        if (how == "chmod")
            QVERIFY(QFile::setPermissions(folder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        else if (how == "rename")
            QVERIFY(QDir().rename(away, folder));
    };
    auto restored = qScopeGuard(giveBack);
    if (how == "chmod") {
        QVERIFY(QFile::setPermissions(folder, {}));
    } else {
        QVERIFY(QDir().rename(folder, away));
        if (how == "replace") {
            QVERIFY(QDir().mkdir(folder));
            writePhoto(folder, "b.jpg", QSize(64, 48), RedLeft);
        }
    }

    const QString failure = relister.relist();

    QVERIFY2(failure.contains(folder) && failure.contains(said), qPrintable(failure));
    QVERIFY2(window->statusBar()->currentMessage().contains(said),
             qPrintable(window->statusBar()->currentMessage()));
    QCOMPARE(photoFiles(document), (QStringList{"b.jpg", "c.jpg"}));
    QCOMPARE(document.record(0).PhotoComment, "правка b");
    QCOMPARE(document.record(0).Modified, "1");
    QCOMPARE(document.history().count(), 1);
    // Tried again by itself only while it may come back.
    QCOMPARE(relister.isPending(), how != "replace");
    if (how == "replace") {
        QVERIFY(document.savePage(0).contains(said));
        QVERIFY(!QFile::exists(QDir(folder).filePath("b.htm")));
        return;
    }

    restored.dismiss();
    giveBack();
    QCOMPARE(relister.relist(), QString());
    QCOMPARE(photoFiles(document), (QStringList{"b.jpg", "c.jpg"}));
    QCOMPARE(document.record(0).PhotoComment, "правка b");
    QCOMPARE(document.record(0).Modified, "1");
    QCOMPARE(document.history().count(), 1);
}

QTEST_MAIN(FolderRelisterTest)
#include "FolderRelisterTest.moc"
