// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsDialog.h"
#include "ColorGridWidget.h"
#include "FocusChain.h"
#include "IndexError.h"
#include "MainWindow.h"
#include "WalkDocument.h"
#include "WorkReload.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Two photos, the second one current, so that a write to the wrong record shows.
struct Work {
    WalkDocument document;
    QUndoStack &history = document.history();
    const PhotoTable &table = document.table();
    Work() {
        edit([](PhotoTable &table) { table.AddBlankRecord(); });
        document.setCurrentPhoto(1);
    }
    // The records as pages read from the disk would bring them.
    void edit(const std::function<void(PhotoTable &)> &change) {
        test::reloadWork(document, change);
    }
};

template <typename T> T *child(QWidget *dialog, const char *name) {
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

QCheckBox *checkBox(QWidget *dialog, const QString &name) {
    return child<QCheckBox>(dialog, name.toLatin1().constData());
}

// A click where a user would make it: on the box's indicator and text.
void clickCheckBox(QCheckBox *box) {
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    const QRect clickable =
        box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, clickable.center());
}

QString PhotoRecord::*const OptionOfBox[] = {&PhotoRecord::ShowComment, &PhotoRecord::ShowNavPanel,
                                             &PhotoRecord::UseScript, &PhotoRecord::InvertBorder};

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void filledFromTable_data();
    void filledFromTable();
    void optionFollowsClick_data();
    void optionFollowsClick();
    void settingBoxesFromTheTableChangesNothing();
    void uncheckingScriptClearsDependentOptions();
    void colourPickIsStoredAtOnce();
    void acceptStoresTextsAndMarksModified();
    void closeBoxDiscardsTextEdits();
    void currentPhotoPastTableThrows();
    void noCurrentPhotoLeavesWindowWideSettings();
    void nothingClipped();
    void tabGoesDownEachColumn_data();
    void tabGoesDownEachColumn();
    void tabIntoTextBoxKeepsItsText();
    void returnLinksChoiceIsRemembered();
    void textsThatCannotGoIntoAPageAreRefused_data();
    void textsThatCannotGoIntoAPageAreRefused();
};

void SettingsDialogTest::filledFromTable_data() {
    QTest::addColumn<QString>("useScript");
    QTest::addColumn<QString>("showNavPanel");
    QTest::addColumn<QString>("showComment");
    QTest::addColumn<QString>("invertBorder");
    QTest::addColumn<bool>("dependentsEnabled");
    QTest::newRow("script on") << "1"
                               << "1"
                               << "0"
                               << "1" << true;
    // Options come back from pages as they were written; they show even while disabled.
    QTest::newRow("script off, options left on") << "0"
                                                 << "1"
                                                 << "1"
                                                 << "0" << false;
    // Only the exact text "1" is on.
    QTest::newRow("texts other than 1") << ""
                                        << "true"
                                        << " 1"
                                        << "01" << false;
}

void SettingsDialogTest::filledFromTable() {
    QFETCH(QString, useScript);
    QFETCH(QString, showNavPanel);
    QFETCH(QString, showComment);
    QFETCH(QString, invertBorder);
    QFETCH(bool, dependentsEnabled);

    Work work;
    const PhotoTable &table = work.table;
    work.edit([&](PhotoTable &table) {
        WindowSettings &settings = table.settings();
        settings.FrameName = "Frame";
        settings.NavLayerId = "nav";
        settings.CommentLayerId = "comment";
        settings.LinkPathPrefix = "walk/";
        settings.BorderColorIndex = 12;
        PhotoRecord &photo = table.at(1);
        photo.UseScript = useScript;
        photo.ShowNavPanel = showNavPanel;
        photo.ShowComment = showComment;
        photo.InvertBorder = invertBorder;
    });
    const PhotoTable before = table;

    SettingsDialog dialog(work.document);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройка"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit1")->text(), QStringLiteral("Frame"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit2")->text(), QStringLiteral("nav"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit3")->text(), QStringLiteral("comment"));
    QCOMPARE(child<QLineEdit>(&dialog, "Edit4")->text(), QStringLiteral("walk/"));
    QCOMPARE(child<ColorGridWidget>(&dialog, "CColorGrid1")->foregroundIndex(), 12);
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox3")->isChecked(), useScript == "1");
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox2")->isChecked(), showNavPanel == "1");
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox1")->isChecked(), showComment == "1");
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox4")->isChecked(), invertBorder == "1");
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox2")->isEnabled(), dependentsEnabled);
    QCOMPARE(child<QCheckBox>(&dialog, "CheckBox1")->isEnabled(), dependentsEnabled);
    // Filling writes nothing back.
    QCOMPARE(table.settings(), before.settings());
    QCOMPARE(table.at(1), before.at(1));
}

// Rows: the box, the option it stands for (index into OptionOfBox), and whether it is
// toggled by a mouse click or by Space while it has the focus.
void SettingsDialogTest::optionFollowsClick_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("keyboard");
    const char *boxes[] = {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"};
    for (int option = 0; option < 4; ++option) {
        for (bool keyboard : {false, true})
            QTest::addRow("%s, %s", boxes[option], keyboard ? "Space" : "mouse")
                << boxes[option] << option << keyboard;
    }
}

void SettingsDialogTest::optionFollowsClick() {
    QFETCH(QString, box);
    QFETCH(int, option);
    QFETCH(bool, keyboard);
    QString PhotoRecord::*field = OptionOfBox[option];

    Work work;
    const PhotoTable &table = work.table;
    work.edit([&](PhotoTable &table) {
        table.at(1).UseScript = "1";
        table.at(1).*field = "0";
    });
    SettingsDialog dialog(work.document);
    dialog.show();
    const PhotoRecord before = table.at(1);
    QCheckBox *checkBoxUnderTest = checkBox(&dialog, box);
    QVERIFY(checkBoxUnderTest->isEnabled());
    const auto toggle = [&] {
        if (keyboard) {
            checkBoxUnderTest->setFocus();
            QTest::keyClick(checkBoxUnderTest, Qt::Key_Space);
        } else {
            clickCheckBox(checkBoxUnderTest);
        }
    };

    toggle();
    QVERIFY(checkBoxUnderTest->isChecked());
    QCOMPARE(table.at(1).*field, QStringLiteral("1"));
    QCOMPARE(table.at(0), PhotoRecord::blank());
    // An option is work to be saved, like any other edit.
    QCOMPARE(table.at(1).Modified, QStringLiteral("1"));
    if (box == "CheckBox3") {
        QVERIFY(checkBox(&dialog, "CheckBox2")->isEnabled());
        QVERIFY(checkBox(&dialog, "CheckBox1")->isEnabled());
    }

    const PhotoRecord ticked = table.at(1);

    toggle();
    QVERIFY(!checkBoxUnderTest->isChecked());
    QCOMPARE(table.at(1).*field, QStringLiteral("0"));

    // Each change is one step named after its box; undo puts the record back as it was.
    QCOMPARE(work.history.count(), 2);
    QCOMPARE(work.history.undoText(),
             QStringLiteral("параметр «%1»").arg(checkBoxUnderTest->text()));
    work.history.undo();
    QCOMPARE(table.at(1), ticked);
    work.history.undo();
    QCOMPARE(table.at(1), before);
    work.history.redo();
    QCOMPARE(table.at(1), ticked);
}

void SettingsDialogTest::settingBoxesFromTheTableChangesNothing() {
    Work work;
    const PhotoTable &table = work.table;
    const PhotoRecord before = table.at(1);
    SettingsDialog dialog(work.document);
    // Filled from the program: no option is written, the photo stays unmodified.
    for (const char *name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"})
        checkBox(&dialog, name)->setChecked(true);
    QCOMPARE(table.at(1), before);
}

void SettingsDialogTest::uncheckingScriptClearsDependentOptions() {
    Work work;
    const PhotoTable &table = work.table;
    work.edit([](PhotoTable &table) {
        table.at(1).UseScript = "1";
        table.at(1).ShowNavPanel = "1";
        table.at(1).ShowComment = "1";
    });
    SettingsDialog dialog(work.document);
    dialog.show();
    const PhotoRecord before = table.at(1);

    clickCheckBox(checkBox(&dialog, "CheckBox3"));

    for (const char *name : {"CheckBox3", "CheckBox2", "CheckBox1"})
        QVERIFY2(!checkBox(&dialog, name)->isChecked(), name);
    QVERIFY(!checkBox(&dialog, "CheckBox2")->isEnabled());
    QVERIFY(!checkBox(&dialog, "CheckBox1")->isEnabled());
    QCOMPARE(table.at(1).UseScript, QStringLiteral("0"));
    QCOMPARE(table.at(1).ShowNavPanel, QStringLiteral("0"));
    QCOMPARE(table.at(1).ShowComment, QStringLiteral("0"));
    // The three options come back in one undo.
    work.history.undo();
    QCOMPARE(table.at(1), before);
}

void SettingsDialogTest::colourPickIsStoredAtOnce() {
    Work work;
    const PhotoTable &table = work.table;
    {
        SettingsDialog dialog(work.document);
        dialog.show();
        QSignalSpy colour(&work.document, &WalkDocument::settingsChanged);
        auto *grid = child<ColorGridWidget>(&dialog, "CColorGrid1");
        const int cellWidth = grid->width() / ColorGridWidget::CellCount;
        const QPoint cell9(9 * cellWidth + cellWidth / 2, grid->height() / 2);

        QTest::mouseClick(grid, Qt::LeftButton, {}, cell9);
        QCOMPARE(grid->foregroundIndex(), 9);
        QCOMPARE(table.settings().BorderColorIndex, 9);
        QCOMPARE(colour.count(), 1);
        QCOMPARE(ColorGridWidget::paletteColor(9), QColor(255, 0, 0));

        // The picked cell again is no change.
        QTest::mouseClick(grid, Qt::LeftButton, {}, cell9);
        QCOMPARE(colour.count(), 1);

        // Left of the picked cell: gray, and back right to red.
        QTest::keyClick(grid, Qt::Key_Left);
        QCOMPARE(table.settings().BorderColorIndex, 8);
        QCOMPARE(ColorGridWidget::paletteColor(8), QColor(0x80, 0x80, 0x80));
        QTest::keyClick(grid, Qt::Key_Right);
        QCOMPARE(table.settings().BorderColorIndex, 9);
        QCOMPARE(colour.count(), 3);
        // Closed without "Принять": the colour stays.
        dialog.close();
    }
    QCOMPARE(table.settings().BorderColorIndex, 9);
    QCOMPARE(table.at(1).Modified, QStringLiteral("0"));
    // A colour applies at once and is no step to undo.
    QCOMPARE(work.history.count(), 0);

    SettingsDialog next(work.document);
    QCOMPARE(child<ColorGridWidget>(&next, "CColorGrid1")->foregroundIndex(), 9);
}

void SettingsDialogTest::acceptStoresTextsAndMarksModified() {
    Work work;
    const PhotoTable &table = work.table;
    work.edit([](PhotoTable &table) { table.settings().LinkPathPrefix = "old/"; });
    SettingsDialog dialog(work.document);
    dialog.show();
    auto *frameName = child<QLineEdit>(&dialog, "Edit1");
    frameName->selectAll();
    QTest::keyClick(frameName, Qt::Key_Delete);
    QTest::keyClicks(child<QLineEdit>(&dialog, "Edit2"), "_x");
    child<QLineEdit>(&dialog, "Edit3")->setText(QStringLiteral("слой"));
    child<QLineEdit>(&dialog, "Edit4")->clear();
    QSignalSpy finished(&dialog, &QDialog::finished);

    QTest::mouseClick(child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);

    QCOMPARE(table.settings().FrameName, QString());
    QCOMPARE(table.settings().NavLayerId, QStringLiteral("id_Navigator_x"));
    QCOMPARE(table.settings().CommentLayerId, QStringLiteral("слой"));
    QCOMPARE(table.settings().LinkPathPrefix, QString());
    QCOMPARE(table.at(1).Modified, QStringLiteral("1"));
    QCOMPARE(table.at(0).Modified, QStringLiteral("0"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!dialog.isVisible());

    // The texts and the mark they put on the photo are one step.
    QCOMPARE(work.history.count(), 1);
    QCOMPARE(work.history.undoText(), QStringLiteral("настройка"));
    work.history.undo();
    QCOMPARE(table.settings().FrameName, QStringLiteral("I1"));
    QCOMPARE(table.settings().NavLayerId, QStringLiteral("id_Navigator"));
    QCOMPARE(table.settings().CommentLayerId, QStringLiteral("id_Text_comment"));
    QCOMPARE(table.settings().LinkPathPrefix, QStringLiteral("old/"));
    QCOMPARE(table.at(1).Modified, QStringLiteral("0"));
    work.history.redo();
    QCOMPARE(table.settings().NavLayerId, QStringLiteral("id_Navigator_x"));
    QCOMPARE(table.at(1).Modified, QStringLiteral("1"));
}

void SettingsDialogTest::closeBoxDiscardsTextEdits() {
    Work work;
    const PhotoTable &table = work.table;
    const WindowSettings before = table.settings();
    SettingsDialog dialog(work.document);
    dialog.show();
    for (const char *name : {"Edit1", "Edit2", "Edit3", "Edit4"})
        QTest::keyClicks(child<QLineEdit>(&dialog, name), "changed");

    QVERIFY(dialog.close());

    QCOMPARE(table.settings(), before);
    QCOMPARE(table.at(1).Modified, QStringLiteral("0"));
}

void SettingsDialogTest::currentPhotoPastTableThrows() {
    Work work;
    work.document.setCurrentPhoto(2);
    QVERIFY_THROWS_EXCEPTION(IndexError, SettingsDialog dialog(work.document));
}

void SettingsDialogTest::noCurrentPhotoLeavesWindowWideSettings() {
    Work work;
    const PhotoTable &table = work.table;
    work.edit([](PhotoTable &table) {
        table.at(0).UseScript = QStringLiteral("1");
        table.at(1).UseScript = QStringLiteral("1");
    });
    work.document.setCurrentPhoto(-1);
    SettingsDialog dialog(work.document);
    dialog.show();

    // The four photo options cannot be changed, and say why.
    for (const char *name : {"CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4"}) {
        QCheckBox *option = checkBox(&dialog, QLatin1String(name));
        QVERIFY2(!option->isEnabled(), name);
        QVERIFY2(!option->isChecked(), name);
        QCOMPARE(option->toolTip(),
                 QStringLiteral("Параметры снимка можно изменить, когда открыта фотография"));
        clickCheckBox(option);
    }
    QCOMPARE(table.at(0).UseScript, QStringLiteral("1"));
    QCOMPARE(table.at(1).UseScript, QStringLiteral("1"));

    // The window-wide settings are edited as with a photo open; no record is marked.
    child<QLineEdit>(&dialog, "Edit1")->setText(QStringLiteral("walk"));
    QTest::keyClick(child<ColorGridWidget>(&dialog, "CColorGrid1"), Qt::Key_End);
    QTest::mouseClick(child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);
    QCOMPARE(table.settings().FrameName, QStringLiteral("walk"));
    QCOMPARE(table.settings().BorderColorIndex, 15);
    QCOMPARE(table.at(0).Modified, QStringLiteral("0"));
    QCOMPARE(table.at(1).Modified, QStringLiteral("0"));
    QVERIFY(!dialog.isVisible());
}

void SettingsDialogTest::nothingClipped() {
    Work work;
    SettingsDialog dialog(work.document);
    dialog.show();
    QVERIFY(dialog.width() >= 473 && dialog.height() >= 191);
    const auto children = dialog.findChildren<QWidget *>();
    for (const QWidget *widget : children) {
        if (!qobject_cast<const QCheckBox *>(widget) && !qobject_cast<const QPushButton *>(widget))
            continue;
        QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(widget->objectName()));
        QVERIFY2(dialog.rect().contains(QRect(widget->mapTo(&dialog, QPoint()), widget->size())),
                 qPrintable(widget->objectName()));
    }
}

void SettingsDialogTest::tabGoesDownEachColumn_data() {
    QTest::addColumn<bool>("script");
    QTest::addColumn<QStringList>("stops"); // after Edit4, round to it again
    const QStringList right{"Edit3",   "Edit2", "CheckBox4", "CColorGrid1", "CheckBoxReturnLinks",
                            "Button1", "Edit4"};
    QTest::newRow("script on") << true
                               << QStringList{"Edit1", "CheckBox3", "CheckBox2", "CheckBox1"} +
                                      right;
    // The boxes that need the script are off, and Tab passes them by.
    QTest::newRow("script off") << false << QStringList{"Edit1", "CheckBox3"} + right;
}

void SettingsDialogTest::tabGoesDownEachColumn() {
    QFETCH(bool, script);
    QFETCH(QStringList, stops);
    Work work;
    work.edit([&](PhotoTable &table) { table.at(1).UseScript = script ? "1" : "0"; });
    SettingsDialog dialog(work.document);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *first = child<QLineEdit>(&dialog, "Edit4");

    QStringList chain = tabStops(&dialog, first);
    chain << QStringLiteral("Edit4");
    QCOMPARE(chain, stops);

    // Tab itself goes that way.
    first->setFocus(Qt::OtherFocusReason);
    QStringList visited;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, stops);
}

void SettingsDialogTest::tabIntoTextBoxKeepsItsText() {
    Work work;
    work.edit([](PhotoTable &table) {
        table.settings().FrameName = QStringLiteral("I1");
        table.settings().NavLayerId = QStringLiteral("id_Navigator");
    });
    SettingsDialog dialog(work.document);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto *frameName = child<QLineEdit>(&dialog, "Edit1");
    auto *navLayer = child<QLineEdit>(&dialog, "Edit2");

    child<QLineEdit>(&dialog, "Edit4")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), frameName);
    QVERIFY(!frameName->hasSelectedText());
    QCOMPARE(frameName->cursorPosition(), 2);
    // A Space meant for the check box below adds to the text, never replaces it.
    QTest::keyClick(frameName, Qt::Key_Space);
    QCOMPARE(frameName->text(), QStringLiteral("I1 "));

    // Back from the check box below the colour grid to the layer box alike.
    child<QCheckBox>(&dialog, "CheckBox4")->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), navLayer);
    QVERIFY(!navLayer->hasSelectedText());
    QTest::keyClick(navLayer, Qt::Key_Space);
    QCOMPARE(navLayer->text(), QStringLiteral("id_Navigator "));
}

void SettingsDialogTest::returnLinksChoiceIsRemembered() {
    for (const bool on : {true, false}) {
        {
            Work work;
            work.edit([&](PhotoTable &table) { table.settings().AlwaysAddReturnLinks = !on; });
            SettingsDialog dialog(work.document);
            dialog.show();
            QCheckBox *box = checkBox(&dialog, QStringLiteral("CheckBoxReturnLinks"));
            QCOMPARE(box->isChecked(), !on);
            clickCheckBox(box);
            QCOMPARE(work.table.settings().AlwaysAddReturnLinks, on);
            // Closed with its close box: the choice holds all the same.
            dialog.reject();
        }
        // The next run of the program starts with it.
        MainWindow window;
        QCOMPARE(window.document().settings().AlwaysAddReturnLinks, on);
    }
}

// A text every page would carry into its markup or script is refused as typed, with the
// dialog left open to correct it; nothing is stored and no step made.
void SettingsDialogTest::textsThatCannotGoIntoAPageAreRefused_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::newRow("frame name with a quote") << "Edit1"
                                             << "I1' onload='alert(1)";
    QTest::newRow("layer carrying script") << "Edit2"
                                           << "nav;alert(1)//";
    QTest::newRow("comment layer with a dot") << "Edit3"
                                              << "top.x";
    QTest::newRow("prefix to a script") << "Edit4"
                                        << "javascript:alert(1)//";
}

void SettingsDialogTest::textsThatCannotGoIntoAPageAreRefused() {
    QFETCH(QString, edit);
    QFETCH(QString, text);
    Work work;
    const WindowSettings before = work.table.settings();
    SettingsDialog dialog(work.document);
    dialog.show();
    child<QLineEdit>(&dialog, qPrintable(edit))->setText(text);

    QTest::mouseClick(child<QPushButton>(&dialog, "Button1"), Qt::LeftButton);

    QCOMPARE(work.table.settings(), before);
    QCOMPARE(work.table.at(1).Modified, QStringLiteral("0"));
    QCOMPARE(work.history.count(), 0);
    QVERIFY(dialog.isVisible());
    auto *refused = dialog.findChild<QMessageBox *>("SettingsRefused");
    QVERIFY(refused);
    QVERIFY2(refused->text().contains(text), qPrintable(refused->text()));
    refused->close();
}

QTEST_MAIN(SettingsDialogTest)
#include "SettingsDialogTest.moc"
