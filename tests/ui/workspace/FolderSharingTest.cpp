// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderBrowserWidget.h"
#include "FolderLockKeeper.h"
#include "FolderWatcher.h"
#include "MainWindow.h"
#include "PageSaver.h"
#include "SaveConflictQuestion.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

// The window and the other programs that work on its folder: a second window, an editor
// changing a page, a file manager adding photos.
class FolderSharingTest : public QObject {
    Q_OBJECT

private slots:
    void secondWindowIsAsked_data();
    void secondWindowIsAsked();
    void pageChangedElsewhereIsAsked_data();
    void pageChangedElsewhereIsAsked();
    void saveAllReadingAPageAgainEndsTheHistory();
    void changesElsewhereAreShown();
    void heldFolderNotOpenedKeepsTheWork();
};

namespace {

std::unique_ptr<MainWindow>
windowOn(const QString &folder, FolderLockKeeper::Answer answer = FolderLockKeeper::Answer::Cancel,
         QString *asked = nullptr) {
    auto window = std::make_unique<MainWindow>(folder);
    window->folderLockKeeper()->setAsk([=](const QString &question) {
        if (asked)
            *asked = question;
        return answer;
    });
    window->loadFolder(folder);
    return window;
}

// Photos a.jpg and b.jpg in folder, and a window on them that saved a's page with the
// comment "первый".
std::unique_ptr<MainWindow> windowWithSavedPage(const QString &folder) {
    writePhoto(folder, "a.jpg", QSize(64, 48));
    writePhoto(folder, "b.jpg", QSize(64, 48));
    auto window = windowOn(folder);
    window->document().setComment(0, "первый");
    if (!window->pageSaver()->savePage(0))
        qFatal("a.htm not saved");
    return window;
}

// Another program changes the comment "первый" of page to "второй"; returns the page's bytes.
QByteArray changeCommentElsewhere(const QString &page) {
    QByteArray bytes = fileBytes(page);
    bytes.replace("\xef\xe5\xf0\xe2\xfb\xe9", "\xe2\xf2\xee\xf0\xee\xe9");
    putFile(page, bytes);
    return bytes;
}

} // namespace

void FolderSharingTest::secondWindowIsAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<bool>("saves");
    // After the folder's name in the title.
    QTest::addColumn<QString>("titleEnd");
    using A = FolderLockKeeper::Answer;
    QTest::newRow("read-only") << int(A::ReadOnly) << true << false << "[*] — только просмотр";
    QTest::newRow("anyway") << int(A::Anyway) << true << true << "[*]";
    QTest::newRow("cancel") << int(A::Cancel) << false << false << "";
}

void FolderSharingTest::secondWindowIsAsked() {
    QFETCH(int, answer);
    QFETCH(bool, loaded);
    QFETCH(bool, saves);
    QFETCH(QString, titleEnd);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    QString firstAsked, asked;
    const auto first = windowOn(folder.path(), FolderLockKeeper::Answer::Cancel, &firstAsked);
    QVERIFY(firstAsked.isEmpty());
    QCOMPARE(first->workFolder(), QDir::cleanPath(folder.path()));

    const auto second = windowOn(folder.path(), FolderLockKeeper::Answer(answer), &asked);

    QVERIFY2(
        asked.contains(QDir::toNativeSeparators(QDir::cleanPath(folder.path()))) &&
            asked.contains(QStringLiteral("процесс %1").arg(QCoreApplication::applicationPid())),
        qPrintable(asked));
    QCOMPARE(second->workFolder().isEmpty(), !loaded);
    QCOMPARE(second->windowTitle(),
             loaded ? QStringLiteral("Pelorin — %1%2")
                          .arg(QDir::toNativeSeparators(QDir::cleanPath(folder.path())), titleEnd)
                    : QStringLiteral("Pelorin"));
    if (loaded) {
        second->document().setComment(0, "из второго окна");
        QCOMPARE(second->pageSaver()->savePage(0), saves);
        QCOMPARE(QFile::exists(QDir(folder.path()).filePath("a.htm")), saves);
        if (!saves)
            QVERIFY2(second->statusBar()->currentMessage().contains("только для чтения"),
                     qPrintable(second->statusBar()->currentMessage()));
    }
}

void FolderSharingTest::pageChangedElsewhereIsAsked_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("comment"); // of the record afterwards
    using A = SaveConflictQuestion::Answer;
    QTest::newRow("overwrite") << int(A::Overwrite) << true << "из окна";
    QTest::newRow("reload") << int(A::Reload) << false << "из редактора";
    QTest::newRow("cancel") << int(A::Cancel) << false << "из окна";
}

void FolderSharingTest::pageChangedElsewhereIsAsked() {
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(QString, comment);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), "a.jpg", QSize(64, 48));
    const auto window = windowOn(folder.path());
    window->document().setComment(0, "из редактора");
    QVERIFY(window->pageSaver()->savePage(0));
    window->folderWatcher()->stop(); // the test says when the page changes
    const QString page = QDir(folder.path()).filePath("a.htm");
    QByteArray edited = fileBytes(page);
    const QByteArray editor = "\xe8\xe7 \xf0\xe5\xe4\xe0\xea\xf2\xee\xf0\xe0"; // из редактора
    const QByteArray mark = "<P>by the editor</P>\r\n";
    edited.replace("</MAP>", mark + "</MAP>");
    putFile(page, edited);
    window->document().setComment(0, "из окна");
    QString asked;
    window->pageSaver()->conflictQuestion()->setAsk([&](const QString &question) {
        asked = question;
        return SaveConflictQuestion::Answer(answer);
    });

    QCOMPARE(window->pageSaver()->savePage(0), saved);

    QVERIFY2(asked.contains("a.htm") && asked.contains("изменена другой программой"),
             qPrintable(asked));
    QCOMPARE(fileBytes(page).contains(mark), !saved);
    QVERIFY(fileBytes(page).contains(editor) != saved);
    QCOMPARE(window->document().record(0).PhotoComment, comment);
    const QString said = window->statusBar()->currentMessage();
    const bool reread = answer == int(SaveConflictQuestion::Answer::Reload);
    QVERIFY2(said.contains("a.htm") && said.contains(reread  ? "прочитана заново"
                                                     : saved ? "Сохранено"
                                                             : "не записана"),
             qPrintable(said));
    // The edits dropped by reading the page again cannot be undone back over it.
    QCOMPARE(said.contains("Прежние правки отменить больше нельзя"), reread);
    QCOMPARE(window->document().history().canUndo(), !reread);
    window->document().history().undo();
    if (reread)
        QCOMPARE(window->document().record(0).PhotoComment, comment);
}

// Saving all, the user reads again a page another program changed: the other pages are
// saved, and the edits read over can no longer be undone.
void FolderSharingTest::saveAllReadingAPageAgainEndsTheHistory() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto window = windowWithSavedPage(folder.path());
    window->folderWatcher()->stop(); // the test says when the page changes
    const QString page = QDir(folder.path()).filePath("a.htm");
    const QByteArray edited = changeCommentElsewhere(page);
    window->document().setComment(0, "из окна");
    window->document().setComment(1, "у b");
    window->pageSaver()->conflictQuestion()->setAsk(
        [](const QString &) { return SaveConflictQuestion::Answer::Reload; });

    QVERIFY(window->pageSaver()->saveAllPages());

    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Сохранено страниц: 1 (b.htm). Прежние правки отменить больше нельзя"));
    QCOMPARE(fileBytes(page), edited);
    QCOMPARE(window->document().record(0).PhotoComment, QStringLiteral("второй"));
    QCOMPARE(window->document().record(1).PhotoComment, QStringLiteral("у b"));
    QVERIFY(!window->document().history().canUndo());
}

// Another program edits a page and adds a photo while the window is open.
void FolderSharingTest::changesElsewhereAreShown() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const auto window = windowWithSavedPage(folder.path());
    QStringList said;
    connect(window->statusBar(), &QStatusBar::messageChanged, this,
            [&](const QString &text) { said << text; });

    changeCommentElsewhere(QDir(folder.path()).filePath("a.htm"));
    QTRY_COMPARE_WITH_TIMEOUT(window->document().record(0).PhotoComment, QStringLiteral("второй"),
                              30000);
    // The saved comment's step is gone with the page read again.
    QVERIFY2(
        said.join('|').contains("прочитана заново: a.htm. Прежние правки отменить больше нельзя"),
        qPrintable(said.join('|')));
    QVERIFY(!window->document().history().canUndo());

    writePhoto(folder.path(), "c.jpg", QSize(64, 48));
    QTRY_VERIFY_WITH_TIMEOUT(said.join('|').contains("появился c.jpg"), 30000);
    QCOMPARE(window->document().record(0).Modified, "0");
}

// Another folder is chosen in the browser, but another window holds it and the user opens
// it not at all: the work stays as it was, unsaved edits and all, and so does the browser.
void FolderSharingTest::heldFolderNotOpenedKeepsTheWork() {
    QTemporaryDir held, own;
    QVERIFY(held.isValid() && own.isValid());
    writePhoto(held.path(), "a.jpg", QSize(64, 48));
    writePhoto(own.path(), "b.jpg", QSize(64, 48));
    writePhoto(own.path(), "c.jpg", QSize(64, 48));
    const auto holder = windowOn(held.path());
    QString asked;
    const auto window = windowOn(own.path(), FolderLockKeeper::Answer::Cancel, &asked);
    window->document().setComment(1, "не сохранено");
    // The edits are given up for the other folder, which then cannot be had.
    window->pageSaver()->setAsk([] { return QMessageBox::No; });

    window->folderBrowser()->chooseFolder(held.path());

    QVERIFY2(asked.contains(QDir::toNativeSeparators(QDir::cleanPath(held.path()))),
             qPrintable(asked));
    QCOMPARE(window->workFolder(), QDir::cleanPath(own.path()));
    QCOMPARE(window->folderBrowser()->shownFolder(), QDir::cleanPath(own.path()));
    QCOMPARE(window->folderBrowser()->photoFiles(), (QStringList{"b.jpg", "c.jpg"}));
    QCOMPARE(window->document().record(1).PhotoComment, QStringLiteral("не сохранено"));
    QVERIFY(window->document().hasUnsavedWork());
}

QTEST_MAIN(FolderSharingTest)
#include "FolderSharingTest.moc"
