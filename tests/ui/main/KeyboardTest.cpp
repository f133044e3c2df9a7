// SPDX-License-Identifier: GPL-3.0-or-later
#include "FocusChain.h"
#include "MainWindow.h"
#include "ModalDialogCloser.h"
#include "PhotoBlockWidget.h"
#include "TestPhotos.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The mnemonic letter of a caption in lower case, or a null character when it has none.
QChar mnemonicOf(const QString &caption) {
    for (qsizetype i = caption.indexOf(QLatin1Char('&')); i >= 0 && i + 1 < caption.size();
         i = caption.indexOf(QLatin1Char('&'), i + 2)) {
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
    }
    return QChar();
}

} // namespace

// The window used with the keyboard alone, over a folder of two photos a.jpg and b.jpg.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyMenuItemHasItsOwnMnemonic();
    void shortcuts_data();
    void shortcuts();
    void startsWithFocusInPhotoBlock();
    void tabVisitsControlsInOrder();
    void tabStopsAreTheVisibleControlsInReadingOrder_data();
    void tabStopsAreTheVisibleControlsInReadingOrder();
    void shortcutsActWhenEnabledWhereverTheFocusIs();

private:
    QString pagePath(const char *name) const { return m_folder->filePath(QLatin1String(name)); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void KeyboardTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    for (const char *name : {"a.jpg", "b.jpg"})
        writePhoto(m_folder->path(), QLatin1String(name), QSize(64, 48));
    m_window = MainWindow::startUp(m_folder->path());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    QCOMPARE(m_window->photoBlock()->count(), 2);
}

void KeyboardTest::cleanup() {
    m_window.reset();
    m_folder.reset();
}

void KeyboardTest::everyMenuItemHasItsOwnMnemonic() {
    QList<QWidget *> menus{m_window->menuBar()};
    for (QMenu *menu : m_window->findChildren<QMenu *>())
        menus << menu;
    QVERIFY(menus.size() >= 4);
    for (const QWidget *menu : menus) {
        QList<QChar> taken;
        for (const QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            const QChar letter = mnemonicOf(item->text());
            QVERIFY2(!letter.isNull(), qPrintable(item->text()));
            QVERIFY2(!taken.contains(letter),
                     qPrintable(QStringLiteral("%1 in %2").arg(item->text(), menu->objectName())));
            taken << letter;
        }
    }
}

void KeyboardTest::shortcuts_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("keys");
    QTest::newRow("save") << "Menu_Save"
                          << "Ctrl+S";
    QTest::newRow("save all") << "N4"
                              << "Ctrl+Shift+S";
    QTest::newRow("open page") << "Menu_Open_HTM"
                               << "Ctrl+O";
    QTest::newRow("open photo") << "Menu_Open_JPG"
                                << "Ctrl+Shift+O";
    QTest::newRow("load") << "Menu_Load"
                          << "F5";
    QTest::newRow("generate") << "Menu_Generate"
                              << "Ctrl+G";
    QTest::newRow("preview") << "Menu_View_E_"
                             << "F9";
    QTest::newRow("exit") << "Menu_Exit"
                          << "Ctrl+Q";
    QTest::newRow("return link") << "Menu_ReturnLink"
                                 << "Ctrl+R";
    QTest::newRow("undo") << "Menu_Undo"
                          << "Ctrl+Z";
    QTest::newRow("redo") << "Menu_Redo"
                          << "Ctrl+Shift+Z";
}

void KeyboardTest::shortcuts() {
    QFETCH(QString, item);
    QFETCH(QString, keys);
    const auto *action = m_window->findChild<QAction *>(item);
    QVERIFY(action);
    QCOMPARE(action->shortcut(), QKeySequence::fromString(keys, QKeySequence::PortableText));
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
}

// Nothing that Space would set off has the focus at start-up.
void KeyboardTest::startsWithFocusInPhotoBlock() {
    QCOMPARE(QApplication::focusWidget(), m_window->photoBlock());
    QCOMPARE(m_window->photoBlock()->focusedIndex(), 0);
    QSignalSpy rebuilt(m_window.get(), &MainWindow::workspaceRebuilt);
    press(Qt::Key_Space);
    QCOMPARE(rebuilt.count(), 0);
    QCOMPARE(m_window->document().currentPhoto(), -1);
}

void KeyboardTest::tabVisitsControlsInOrder() {
    // The tool bar's commands have keys of their own and stay out of the way.
    for (const QToolButton *button : m_window->findChildren<QToolButton *>())
        if (button->objectName().startsWith(QLatin1String("button_")) ||
            button->objectName().startsWith(QLatin1String("SpeedButton")))
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);

    // In reading order; the comment box is disabled while no photo is open.
    const QStringList expected{"Edit1",     "ImgHref0",     "ImgHref1",       "ImgHref2",
                               "ImgHref3",  "ImgHref4",     "ImgHref5",       "ImgHref6",
                               "ImgHref7",  "ImgHref8",     "DriveComboBox1", "DirectoryListBox1",
                               "Edit2",     "FileListBox1", "Edit3",          "FileListBox2",
                               "ScrollBox1"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        press(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);

    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("FileListBox2"));
}

void KeyboardTest::tabStopsAreTheVisibleControlsInReadingOrder_data() {
    QTest::addColumn<bool>("photoOpen");
    QTest::addColumn<QString>("view"); // the tool button that shows the lower pane's view
    QTest::addColumn<QStringList>("stops");
    const QStringList cells{"ImgHref0", "ImgHref1", "ImgHref2", "ImgHref3", "ImgHref4",
                            "ImgHref5", "ImgHref6", "ImgHref7", "ImgHref8"};
    const QStringList browser{"DriveComboBox1", "DirectoryListBox1", "Edit2", "FileListBox1",
                              "Edit3",          "FileListBox2"};
    // The comment box takes text only while the open photo shows its comment.
    QTest::newRow("no photo open") << false << "" << QStringList{"Edit1"} + cells + browser;
    QTest::newRow("photo open") << true << "" << QStringList{"Edit1"} + cells + browser;
    QTest::newRow("page pane") << true << "button_Kod" << QStringList{"Edit1"} + cells + browser;
    QTest::newRow("walk check") << false << "button_WalkCheck"
                                << QStringList{"Edit1"} + cells + browser;
}

// Whatever the lower pane shows, Tab goes from it through the shown controls in reading
// order and back to it; nothing hidden or covered is a stop.
void KeyboardTest::tabStopsAreTheVisibleControlsInReadingOrder() {
    QFETCH(bool, photoOpen);
    QFETCH(QString, view);
    QFETCH(QStringList, stops);
    if (photoOpen)
        press(Qt::Key_Return);
    QWidget *lower = m_window->photoBlock();
    if (!view.isEmpty()) {
        auto *button = m_window->findChild<QToolButton *>(view);
        QVERIFY(button);
        QVERIFY(button->isEnabled());
        button->click();
        for (QWidget *shown :
             lower->parentWidget()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            if (shown != lower && shown->isVisible())
                lower = shown;
        QVERIFY(lower != m_window->photoBlock());
    }
    stops << lower->objectName();

    QStringList chain = test::tabStops(m_window.get(), lower);
    chain << lower->objectName();
    QCOMPARE(chain, stops);

    // Tab itself goes that way from the first stop down to the lower pane's view (where a
    // text pane takes Tab as a character of its text).
    m_window->findChild<QWidget *>(stops.constFirst())->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (qsizetype i = 1; i < stops.size(); ++i) {
        press(Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, stops.mid(1));
}

void KeyboardTest::shortcutsActWhenEnabledWhereverTheFocusIs() {
    QPlainTextEdit *pagePane = m_window->pagePane();
    const auto *generateItem = m_window->findChild<QAction *>(QStringLiteral("Menu_Generate"));
    const auto *generateButton =
        m_window->findChild<QToolButton *>(QStringLiteral("button_GenerationKod"));
    QVERIFY(!generateItem->isEnabled());
    QVERIFY(!generateButton->isEnabled());
    // No photo open: generating and saving are off, their keys do nothing.
    press(Qt::Key_G, Qt::ControlModifier);
    press(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(pagePane->toPlainText().isEmpty());
    QVERIFY(!QFile::exists(pagePath("a.htm")));

    press(Qt::Key_Return);
    QCOMPARE(m_window->document().currentPhoto(), 0);
    QVERIFY(generateItem->isEnabled());
    QVERIFY(generateButton->isEnabled());
    press(Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(pagePane->toPlainText().section(QLatin1Char('\n'), 0, 0), QStringLiteral("<HTML>"));

    // A link made after the menu last looked: saving all still finds the photo modified.
    press(Qt::Key_Right);
    press(Qt::Key_6);
    QCOMPARE(m_window->document().table().at(0).LinkPhoto[Right], QStringLiteral("1"));
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(QFile::exists(pagePath("a.htm")));
    QVERIFY(!QFile::exists(pagePath("b.htm")));
    QCOMPARE(m_window->document().table().at(0).Modified, QStringLiteral("0"));

    // From a text box too.
    m_window->titleBox()->setFocus();
    QCOMPARE(QApplication::focusWidget(), m_window->titleBox());
    ModalDialogCloser closer([](QWidget *dialog) { qobject_cast<QDialog *>(dialog)->reject(); });
    press(Qt::Key_O, Qt::ControlModifier);
    QVERIFY(closer.sawDialog());
    QCOMPARE(closer.dialogName(), QStringLiteral("OpenDialog1"));
}

QTEST_MAIN(KeyboardTest)
#include "KeyboardTest.moc"
