// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderBrowserWidget.h"
#include "LayoutSettings.h"
#include "MainWindow.h"
#include "PageSaver.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewFrameWidget.h"
#include "TestPhotos.h"
#include "WindowActions.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Looks up a splitter by object name and ends the test run if it is missing, so callers never have
// to handle a null pointer.
QSplitter *splitter(const MainWindow &window, const char *name) {
    auto *found = window.findChild<QSplitter *>(QLatin1String(name));
    if (!found)
        qFatal("no splitter %s", name);
    return found;
}

// Tool buttons are checked before actions. If a name matches both, the button decides the result,
// and a name that matches neither ends the run.
bool enabled(const MainWindow &window, const char *name) {
    if (auto *button = window.findChild<QToolButton *>(QLatin1String(name)))
        return button->isEnabled();
    if (auto *item = window.findChild<QAction *>(QLatin1String(name)))
        return item->isEnabled();
    qFatal("no command %s", name);
}

// An empty folder is passed through to startUp unchanged. The test waits until the window is
// exposed, so its size and splitter sizes have been laid out before any test reads them.
std::unique_ptr<MainWindow> shownWindow(const QString &folder = QString()) {
    std::unique_ptr<MainWindow> window = MainWindow::startUp(folder);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window not exposed");
    return window;
}

// Object names of the commands that the test expects to switch on and off together with whether a
// photo is open.
const char *const PhotoCommands[] = {"button_GenerationKod", "button_Save",  "Menu_Save",
                                     "button_Kod",           "SpeedButton1", "SpeedButton2"};

} // namespace

// What the window keeps between runs and which commands it offers.
class WindowMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test. It empties the default settings so that geometry, splitter sizes and
    // recent folders saved by one test cannot change the start-up state of the next.
    void init() { QSettings().clear(); }
    void layoutComesBack();
    void unreadableSettingsAreIgnored();
    void startsInLastFolderWithoutLoading();
    void recentFoldersOpenFromMenu();
    void previewBandGrowsForTallPhoto();
    void commandsFollowTheWindowsState();
};

void WindowMemoryTest::layoutComesBack() {
    QList<int> band;
    QList<int> browser;
    {
        const auto window = shownWindow();
        window->resize(900, 700);
        QSplitter *upper = splitter(*window, "Panel1");
        upper->setSizes({300, 200, 388});
        // Reads the sizes back rather than reusing {300, 200, 388}, because the splitter may
        // adjust requested sizes to fit. The later comparison then uses what was actually applied.
        band = upper->sizes();
        splitter(*window, "Bands")->setSizes({260, 400});
        // The browser splitter is left as laid out; only its sizes are recorded for the second
        // start.
        browser = splitter(*window, "Splitter4")->sizes();
        QVERIFY(window->close());
    }
    // The first window is destroyed at the end of the block above, so this start sees only what it
    // left in the settings.
    const auto again = shownWindow();
    QCOMPARE(again->size(), QSize(900, 700));
    QCOMPARE(splitter(*again, "Panel1")->sizes(), band);
    QCOMPARE(splitter(*again, "Splitter4")->sizes(), browser);
}

void WindowMemoryTest::unreadableSettingsAreIgnored() {
    {
        QSettings settings;
        // Each key gets a value of the wrong kind: bytes that are not geometry, a number for
        // state, text for sizes and a number for the folder list.
        settings.setValue(QStringLiteral("window/geometry"), QByteArray("not a geometry"));
        settings.setValue(QStringLiteral("window/state"), 42);
        settings.setValue(QStringLiteral("splitters/Panel1"), QStringLiteral("wide"));
        settings.setValue(QStringLiteral("folders/recent"), 7);
    }
    const auto window = shownWindow();
    // With all four values rejected, the start-up defaults apply: a 675 by 475 window, 162 for the
    // middle pane, the current directory and a disabled recent-folders menu.
    QCOMPARE(window->size(), QSize(675, 475));
    QCOMPARE(splitter(*window, "Panel1")->sizes().value(1), 162);
    QCOMPARE(window->folderBrowser()->shownFolder(), QDir::currentPath());
    QVERIFY(!window->findChild<QMenu *>(QStringLiteral("RecentFolders"))->isEnabled());
}

void WindowMemoryTest::startsInLastFolderWithoutLoading() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), QStringLiteral("a.jpg"), QSize(64, 48));
    {
        const auto window = shownWindow(folder.path());
        // Passing a folder at start-up loads it, so the block holds the one photo.
        QCOMPARE(window->photoBlock()->count(), 1);
    }
    const auto again = shownWindow();
    QCOMPARE(again->folderBrowser()->shownFolder(), folder.path());
    QCOMPARE(again->folderBrowser()->photoFiles(), QStringList{"a.jpg"});
    // Starting with no folder shows the remembered folder's file list but loads nothing into the
    // photo block.
    QCOMPARE(again->photoBlock()->count(), 0);

    // A folder that is gone is passed over quietly.
    const QString path = folder.path();
    QVERIFY(folder.remove());
    const auto third = shownWindow();
    QCOMPARE(third->folderBrowser()->shownFolder(), QDir::currentPath());
    // The missing folder is also dropped from the stored recent list.
    QVERIFY(!LayoutSettings::recentFolders().contains(path));
}

void WindowMemoryTest::recentFoldersOpenFromMenu() {
    QTemporaryDir first;
    QTemporaryDir second;
    QVERIFY(first.isValid() && second.isValid());
    writePhoto(first.path(), QStringLiteral("one.jpg"), QSize(64, 48));
    writePhoto(second.path(), QStringLiteral("two.jpg"), QSize(64, 48));
    const auto window = shownWindow(first.path());
    window->folderBrowser()->chooseFolder(second.path());

    auto *recent = window->findChild<QMenu *>(QStringLiteral("RecentFolders"));
    QVERIFY(recent->isEnabled());
    const QList<QAction *> items = recent->actions();
    QCOMPARE(items.size(), 2);
    // The menu lists the newest folder first. Entry n is labelled "&n " plus the native path and
    // is given the shortcut Ctrl+n.
    QCOMPARE(items.at(0)->text(), QStringLiteral("&1 ") + QDir::toNativeSeparators(second.path()));
    QCOMPARE(items.at(1)->text(), QStringLiteral("&2 ") + QDir::toNativeSeparators(first.path()));
    QCOMPARE(items.at(1)->shortcut(), QKeySequence(QStringLiteral("Ctrl+2")));

    // Ctrl+2 loads the older one, which becomes the newest.
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    QCOMPARE(window->workFolder(), first.path());
    QCOMPARE(window->document().table().at(0).PhotoFile, QStringLiteral("one.jpg"));
    // Loading from the menu moves that folder to the front, so the order is now first, second.
    QCOMPARE(LayoutSettings::recentFolders(), QStringList({first.path(), second.path()}));
}

void WindowMemoryTest::previewBandGrowsForTallPhoto() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The photo is 400 pixels tall, which the preview band can match only once the window has room
    // for it.
    writePhoto(folder.path(), QStringLiteral("tall.jpg"), QSize(200, 400));
    const auto window = shownWindow(folder.path());
    QSplitter *bands = splitter(*window, "Bands");
    window->photoSelector()->openPhoto(0);
    // At the start-up size there is no height to spare.
    QCOMPARE(bands->sizes().value(0), 210);

    window->resize(675, 900);
    QCoreApplication::processEvents();
    // At a height of 900 the band reaches the photo's full 400 pixels.
    QCOMPARE(bands->sizes().value(0), 400);
    // Shorter again: the photo block keeps three rows of thumbnails.
    window->resize(675, 800);
    QCoreApplication::processEvents();
    // At a height of 800 the band gives way so the photo block keeps 3 × 136 = 408 pixels, 136 per
    // thumbnail row.
    QCOMPARE(bands->sizes().value(1), 3 * 136);

    // Once the user has moved the splitter, the band keeps the user's height.
    QSplitterHandle *handle = bands->handle(1);
    // The drag starts 2 pixels into the handle and ends at −40, moving the handle up 42 pixels.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 2));
    QTest::mouseMove(handle, QPoint(10, -40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, -40));
    const int chosen = bands->sizes().value(0);
    window->resize(675, 900);
    QCoreApplication::processEvents();
    QCOMPARE(bands->sizes().value(0), chosen);
}

void WindowMemoryTest::commandsFollowTheWindowsState() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    writePhoto(folder.path(), QStringLiteral("a.jpg"), QSize(64, 48));
    const auto window = shownWindow(folder.path());
    auto *file = window->findChild<QMenu *>(QStringLiteral("N1"));
    // Reads N4 only after emitting the menu's aboutToShow, the same signal sent when the menu
    // opens, so its state reflects the moment of the check.
    const auto saveAllEnabled = [&] {
        emit file->aboutToShow();
        return enabled(*window, "N4");
    };

    // Loaded, no photo open: nothing to save, generate, preview or bring back.
    for (const char *command : PhotoCommands)
        QVERIFY2(!enabled(*window, command), command);
    QVERIFY(!enabled(*window, "button_ViewE") && !enabled(*window, "Menu_View_E_"));
    QVERIFY(!enabled(*window, "button_ViewFotoBlock"));
    QVERIFY(!saveAllEnabled());

    window->photoSelector()->openPhoto(0);
    for (const char *command : PhotoCommands)
        QVERIFY2(enabled(*window, command), command);
    // The photo has no page yet.
    QVERIFY(!enabled(*window, "button_ViewE") && !enabled(*window, "Menu_View_E_"));

    // Another view: the photo block command brings the block back and is spent.
    window->actions().showHeadTemplate()->trigger();
    // Showing the head template hides the photo block, so the command that brings it back becomes
    // available.
    QVERIFY(enabled(*window, "button_ViewFotoBlock"));
    window->actions().showPhotos()->trigger();
    QVERIFY(!enabled(*window, "button_ViewFotoBlock"));

    // Stretching changes the open photo, which gives save-all something to save; after savePage(0)
    // it has nothing left.
    window->actions().stretchHorizontal()->trigger();
    QVERIFY(saveAllEnabled());
    QVERIFY(window->pageSaver()->savePage(0));
    // The photo stays open, and its page can now be previewed.
    for (const char *command : PhotoCommands)
        QVERIFY2(enabled(*window, command), command);
    QVERIFY(!saveAllEnabled());
    QVERIFY(enabled(*window, "button_ViewE") && enabled(*window, "Menu_View_E_"));

    // Opened again, all the same.
    window->photoSelector()->openPhoto(0);
    QVERIFY(enabled(*window, "button_ViewE") && enabled(*window, "Menu_View_E_"));
}

// Creates the application and runs each private slot as a test, calling init before each one.
QTEST_MAIN(WindowMemoryTest)
#include "WindowMemoryTest.moc"
