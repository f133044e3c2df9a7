// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectionCellWidget.h"
#include "LinkEditor.h"
#include "MainWindow.h"
#include "PageSaver.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "ReturnLinkOffer.h"
#include "TestPhotos.h"
#include "WalkTools.h"
#include "WindowActions.h"
#include "WorkReload.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <memory>

using namespace pelorin;
using namespace pelorin::test;

namespace {
constexpr int PhotoCount = 6;
} // namespace

// Undo and redo of the edits as a user makes them: a shown window over six photos
// IMG_0000.jpg .. IMG_0005.jpg, photo 2 open.
class UndoTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void editUndoesAndRedoes_data();
    void editUndoesAndRedoes();
    void replacedLinkComesBack();
    void typingIsOneStepPerPhoto();
    void pageTypingIsOneStepPerPhoto();
    void editChangingNothingIsNoStep_data();
    void editChangingNothingIsNoStep();
    void undoShowsThePhotoItChanges();
    void undoAfterSaveMarksModified();
    void returnLinkAddedAtOnceIsOneStep();
    void stepWithReturnLinkShowsWhereTheLinkWasMade();
    void undoKeysWorkInTheTextBoxes();
    void newScanForgetsTheSteps();

private:
    const PhotoTable &table() const { return m_window->document().table(); }
    QUndoStack &history() const { return m_window->document().history(); }
    QAction *action(const char *name) const {
        return m_window->findChild<QAction *>(QLatin1String(name));
    }
    QToolButton *button(const char *name) const {
        return m_window->findChild<QToolButton *>(QLatin1String(name));
    }
    void open(int photo) { m_window->photoSelector()->openPhoto(photo); }

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
};

void UndoTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    for (int n = 0; n < PhotoCount; ++n) {
        const QColor colour = QColor::fromHsv(n * 50, 200, 200);
        writePhoto(m_folder->path(), QStringLiteral("IMG_000%1.jpg").arg(n), QSize(64, 48), colour,
                   colour);
    }
    m_window = std::make_unique<MainWindow>(m_folder->path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->reloadFolder();
    open(2);
    QCOMPARE(history().count(), 0);
}

void UndoTest::cleanup() {
    m_window.reset();
    m_folder.reset();
}

void UndoTest::editUndoesAndRedoes_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("step");
    QTest::newRow("link") << "link"
                          << "ссылка Вправо";
    QTest::newRow("link from the keyboard") << "digit"
                                            << "ссылка Влево-вниз";
    QTest::newRow("removed link") << "remove"
                                  << "удаление ссылки Вверх";
    QTest::newRow("stretch") << "stretch"
                             << "растяжение по вертикали";
    QTest::newRow("comment") << "comment"
                             << "комментарий";
    QTest::newRow("page text") << "page"
                               << "текст страницы";
}

void UndoTest::editUndoesAndRedoes() {
    QFETCH(QString, edit);
    QFETCH(QString, step);
    // A link to undo the removal of.
    test::reloadWork(m_window->document(), [](PhotoTable &table) {
        PhotoRecord &record = table.at(2);
        record.LinkOn[Up] = "1";
        record.LinkPhoto[Up] = "4";
        record.LinkPage[Up] = "IMG_0004.htm";
        record.ShowComment = "1";
    });
    open(2);
    const PhotoRecord before = table().at(2);

    if (edit == "link") {
        m_window->linkEditor()->linkThumbnail(5, Right);
    } else if (edit == "digit") {
        m_window->photoBlock()->setFocusedIndex(3);
        QTest::keyClick(m_window->photoBlock(), Qt::Key_1);
    } else if (edit == "remove") {
        QTest::mouseDClick(m_window->hrefCell(Up), Qt::LeftButton);
    } else if (edit == "stretch") {
        QTest::mouseClick(button("SpeedButton2"), Qt::LeftButton);
    } else if (edit == "comment") {
        m_window->commentBox()->setFocus();
        QTest::keyClicks(m_window->commentBox(), "a\"b");
    } else {
        m_window->actions().showPageText()->trigger();
        m_window->pagePane()->moveCursor(QTextCursor::End);
        QTest::keyClicks(m_window->pagePane(), "<P>");
    }
    const PhotoRecord after = table().at(2);
    QVERIFY(after != before);
    QCOMPARE(after.Modified, QStringLiteral("1"));
    QCOMPARE(history().count(), 1);
    QCOMPARE(action("Menu_Undo")->text(), QStringLiteral("&Отменить: ") + step);
    QVERIFY(action("Menu_Undo")->isEnabled());
    QVERIFY(!action("Menu_Redo")->isEnabled());

    action("Menu_Undo")->trigger();
    QCOMPARE(table().at(2), before);
    QCOMPARE(action("Menu_Undo")->text(), QStringLiteral("&Отменить"));
    QCOMPARE(action("Menu_Redo")->text(), QStringLiteral("&Повторить: ") + step);
    // What the window shows follows the record.
    QCOMPARE(m_window->commentBox()->text(), before.PhotoComment);
    QCOMPARE(button("SpeedButton2")->isChecked(), false);
    QCOMPARE(m_window->hrefCell(Right)->picture().isNull(), true);
    QCOMPARE(m_window->hrefCell(Up)->picture(), m_window->photoBlock()->thumbnail(4));

    action("Menu_Redo")->trigger();
    QCOMPARE(table().at(2), after);
    QCOMPARE(m_window->commentBox()->text(), after.PhotoComment);
    if (edit == "page")
        QVERIFY(m_window->pagePane()->toPlainText().endsWith("<P>"));
}

void UndoTest::replacedLinkComesBack() {
    m_window->linkEditor()->linkThumbnail(3, Right);
    m_window->linkEditor()->linkThumbnail(4, Right);
    QCOMPARE(table().at(2).LinkPage[Right], QStringLiteral("IMG_0004.htm"));

    history().undo();
    QCOMPARE(table().at(2).LinkOn[Right], QStringLiteral("1"));
    QCOMPARE(table().at(2).LinkPhoto[Right], QStringLiteral("3"));
    QCOMPARE(table().at(2).LinkPage[Right], QStringLiteral("IMG_0003.htm"));
    QCOMPARE(m_window->hrefCell(Right)->picture(), m_window->photoBlock()->thumbnail(3));
}

void UndoTest::typingIsOneStepPerPhoto() {
    test::reloadWork(m_window->document(), [](PhotoTable &table) {
        table.at(2).ShowComment = "1";
        table.at(3).ShowComment = "1";
    });
    open(2);
    QLineEdit *box = m_window->commentBox();
    box->setFocus();
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(history().count(), 1);
    open(3);
    m_window->commentBox()->setFocus();
    QTest::keyClicks(m_window->commentBox(), "xy");
    QCOMPARE(history().count(), 2);

    history().undo();
    QCOMPARE(table().at(3).PhotoComment, QString());
    QCOMPARE(table().at(2).PhotoComment, QStringLiteral("ab"));
    history().undo();
    QCOMPARE(table().at(2).PhotoComment, QString());
    QCOMPARE(table().at(2).Modified, QStringLiteral("0"));
}

void UndoTest::pageTypingIsOneStepPerPhoto() {
    m_window->actions().showPageText()->trigger();
    const QString generated2 = m_window->pagePane()->toPlainText();
    m_window->pagePane()->setFocus();
    m_window->pagePane()->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_window->pagePane(), "<P>");
    QTest::keyClicks(m_window->pagePane(), "<B>");
    QCOMPARE(history().count(), 1);
    open(3);
    m_window->actions().showPageText()->trigger();
    const QString generated3 = m_window->pagePane()->toPlainText();
    m_window->pagePane()->setFocus();
    m_window->pagePane()->moveCursor(QTextCursor::End);
    QTest::keyClicks(m_window->pagePane(), "<I>");
    QCOMPARE(history().count(), 2);

    history().undo();
    QCOMPARE(m_window->document().currentPhoto(), 3);
    QCOMPARE(m_window->pagePane()->toPlainText(), generated3);
    QCOMPARE(table().at(2).Modified, QStringLiteral("1"));
    history().undo();
    QCOMPARE(m_window->document().currentPhoto(), 2);
    QCOMPARE(m_window->pagePane()->toPlainText(), generated2);
}

// Rows: an edit made twice; the second leaves the record as it was and leaves no step.
void UndoTest::editChangingNothingIsNoStep_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("double-click on the cell just emptied") << "double-click";
    QTest::newRow("Delete on the cell just emptied") << "delete";
}

void UndoTest::editChangingNothingIsNoStep() {
    QFETCH(QString, edit);
    test::reloadWork(m_window->document(), [](PhotoTable &table) {
        PhotoRecord &record = table.at(2);
        record.LinkOn[Up] = "1";
        record.LinkPhoto[Up] = "4";
        record.LinkPage[Up] = "IMG_0004.htm";
    });
    open(2);
    const int stepsBefore = history().count();
    const auto once = [&] {
        if (edit == "double-click") {
            QTest::mouseDClick(m_window->hrefCell(Up), Qt::LeftButton);
        } else {
            m_window->hrefCell(Up)->setFocus();
            QTest::keyClick(m_window->hrefCell(Up), Qt::Key_Delete);
        }
    };
    once();
    QCOMPARE(history().count(), stepsBefore + 1);
    const PhotoRecord emptied = table().at(2);
    once();
    QCOMPARE(table().at(2), emptied);
    QCOMPARE(history().count(), stepsBefore + 1);
}

void UndoTest::undoShowsThePhotoItChanges() {
    m_window->linkEditor()->linkThumbnail(5, DownRight);
    open(4);
    QCOMPARE(m_window->document().currentPhoto(), 4);

    history().undo();
    QCOMPARE(m_window->document().currentPhoto(), 2);
    QCOMPARE(table().at(2).LinkOn[DownRight], QString());
    QVERIFY(m_window->hrefCell(DownRight)->picture().isNull());
    QVERIFY(button("button_Save")->isEnabled());

    open(0);
    history().redo();
    QCOMPARE(m_window->document().currentPhoto(), 2);
    QCOMPARE(m_window->hrefCell(DownRight)->picture(), m_window->photoBlock()->thumbnail(5));
}

void UndoTest::undoAfterSaveMarksModified() {
    m_window->linkEditor()->linkThumbnail(1, Left);
    QVERIFY(!history().isClean());
    QVERIFY(m_window->pageSaver()->savePage(2));
    QVERIFY(history().isClean());
    QCOMPARE(table().at(2).Modified, QStringLiteral("0"));

    // The page holds the link; taking it back is a change the page does not have yet.
    history().undo();
    QCOMPARE(table().at(2).LinkOn[Left], QString());
    QCOMPARE(table().at(2).HasPage, QStringLiteral("1"));
    QCOMPARE(table().at(2).Modified, QStringLiteral("1"));
    QVERIFY(m_window->pageSaver()->hasUnsavedWork());
    QVERIFY(!history().isClean());
}

void UndoTest::returnLinkAddedAtOnceIsOneStep() {
    m_window->document().setAlwaysAddReturnLinks(true);
    const PhotoRecord photo = table().at(2);
    const PhotoRecord target = table().at(5);
    m_window->linkEditor()->linkThumbnail(5, Right);
    QCOMPARE(table().at(5).LinkOn[Left], QStringLiteral("1"));
    QCOMPARE(table().at(5).LinkPage[Left], QStringLiteral("IMG_0002.htm"));
    QCOMPARE(history().count(), 1);
    QCOMPARE(history().undoText(), QStringLiteral("ссылка Вправо"));

    history().undo();
    QCOMPARE(table().at(2), photo);
    QCOMPARE(table().at(5), target);
    QCOMPARE(m_window->document().currentPhoto(), 2);

    // Added later with Ctrl+R, it is a step of its own.
    m_window->document().setAlwaysAddReturnLinks(false);
    m_window->linkEditor()->linkThumbnail(5, Right);
    m_window->walkTools()->returnLinkOffer()->action()->trigger();
    QCOMPARE(history().count(), 2);
    QCOMPARE(history().undoText(), QStringLiteral("обратная ссылка Влево"));
}

void UndoTest::stepWithReturnLinkShowsWhereTheLinkWasMade() {
    m_window->document().setAlwaysAddReturnLinks(true);
    m_window->linkEditor()->linkThumbnail(5, Right);
    const PhotoRecord linked = table().at(2);
    const PhotoRecord linkedBack = table().at(5);

    // Undone and redone from other photos, the step shows photo 2 each time, with its link
    // cell as it stands.
    open(0);
    history().undo();
    QCOMPARE(m_window->document().currentPhoto(), 2);
    QVERIFY(m_window->hrefCell(Right)->picture().isNull());
    open(5);
    history().redo();
    QCOMPARE(m_window->document().currentPhoto(), 2);
    QCOMPARE(table().at(2), linked);
    QCOMPARE(table().at(5), linkedBack);
    QCOMPARE(m_window->hrefCell(Right)->picture(), m_window->photoBlock()->thumbnail(5));

    // A return link added by itself (Ctrl+R) shows the photo that got it.
    m_window->document().setAlwaysAddReturnLinks(false);
    open(1);
    m_window->linkEditor()->linkThumbnail(3, Up);
    m_window->walkTools()->returnLinkOffer()->action()->trigger();
    history().undo();
    QCOMPARE(m_window->document().currentPhoto(), 3);
    open(0);
    history().redo();
    QCOMPARE(m_window->document().currentPhoto(), 3);
    QCOMPARE(table().at(3).LinkOn[Down], QStringLiteral("1"));
}

void UndoTest::undoKeysWorkInTheTextBoxes() {
    test::reloadWork(m_window->document(),
                     [](PhotoTable &table) { table.at(2).ShowComment = "1"; });
    open(2);
    QLineEdit *box = m_window->commentBox();
    box->setFocus();
    QTest::keyClicks(box, "abc");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
    QCOMPARE(table().at(2).PhotoComment, QString());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(box->text(), QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(table().at(2).PhotoComment, QStringLiteral("abc"));
}

void UndoTest::newScanForgetsTheSteps() {
    m_window->linkEditor()->linkThumbnail(1, Left);
    // A scan asks nothing: the unsaved link goes with the steps.
    m_window->reloadFolder();
    QCOMPARE(history().count(), 0);
    QVERIFY(!action("Menu_Undo")->isEnabled());
}

QTEST_MAIN(UndoTest)
#include "UndoTest.moc"
