// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavigatorCodeGenerator.h"

#include <QTest>

using namespace pelorin;

// Checks the HTML table that NavigatorCodeGenerator builds for the navigator: one data-driven test
// for the lines that take the settings' names and the preview size, and one for every line that
// stays the same.
class NavigatorCodeGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void fixedLines();
};

void NavigatorCodeGeneratorTest::lines_data() {
    QTest::addColumn<QString>("frameName");
    QTest::addColumn<QString>("commentLayerId");
    QTest::addColumn<QString>("navLayerId");
    QTest::addColumn<QSize>("preview");
    QTest::addColumn<QStringList>("lines3_11_13_20_28_31");

    // Starts with the quote that closes the iframe's width attribute, so each row joins it
    // straight after the width digits.
    const QString fallback = "' scrolling='no' align='middle'>Ваш обозреватель не "
                             "поддерживает встроенные рамки или он не настроен на их "
                             "отображение.";
    // Each width and height is the preview size plus 2: 640 by 480 gives width 642 and height 482.
    QTest::newRow("640 by 480, default names")
        << "I1"
        << "id_Text_comment"
        << "id_Navigator" << QSize(640, 480)
        << QStringList{"               <td align='center' width='642'>",
                       "\t\t<td align='center' width='642'>",
                       "\t\t\t\t<iframe name='I1' src='about:blank' height='482' width='642" +
                           fallback,
                       "\t\t\t\t\t<div id='id_Text_comment' >",
                       "\t\t<td align='center' width='642'>",
                       "\t\t\t\t\t<div id='id_Navigator'>"};
    // A zero size still gives 2, so the plus 2 is added even with no preview, and empty names
    // leave the attributes empty.
    QTest::newRow("no photo yet, empty names")
        << ""
        << ""
        << "" << QSize(0, 0)
        << QStringList{"               <td align='center' width='2'>",
                       "\t\t<td align='center' width='2'>",
                       "\t\t\t\t<iframe name='' src='about:blank' height='2' width='2" + fallback,
                       "\t\t\t\t\t<div id='' >",
                       "\t\t<td align='center' width='2'>",
                       "\t\t\t\t\t<div id=''>"};
    // A height larger than the width shows that each side is taken on its own: 300 by 500 gives
    // width 302 and height 502.
    QTest::newRow("tall preview, own names")
        << "Photos"
        << "Note"
        << "Arrows" << QSize(300, 500)
        << QStringList{"               <td align='center' width='302'>",
                       "\t\t<td align='center' width='302'>",
                       "\t\t\t\t<iframe name='Photos' src='about:blank' height='502' width='302" +
                           fallback,
                       "\t\t\t\t\t<div id='Note' >",
                       "\t\t<td align='center' width='302'>",
                       "\t\t\t\t\t<div id='Arrows'>"};
}

void NavigatorCodeGeneratorTest::lines() {
    QFETCH(QString, frameName);
    QFETCH(QString, commentLayerId);
    QFETCH(QString, navLayerId);
    QFETCH(QSize, preview);
    QFETCH(QStringList, lines3_11_13_20_28_31);

    WindowSettings settings;
    settings.FrameName = frameName;
    settings.CommentLayerId = commentLayerId;
    settings.NavLayerId = navLayerId;
    const QStringList code = NavigatorCodeGenerator::GenerateNavigatorCode(settings, preview);
    // If the size is not 43, QCOMPARE returns, so the indexing below never runs past the list.
    QCOMPARE(code.size(), 43);
    const QStringList picked{code[2], code[10], code[12], code[19], code[27], code[30]};
    QCOMPARE(picked, lines3_11_13_20_28_31);
}

void NavigatorCodeGeneratorTest::fixedLines() {
    // Every line that does not depend on the settings or the size, by line number.
    const QStringList code =
        NavigatorCodeGenerator::GenerateNavigatorCode(WindowSettings(), QSize(640, 480));
    // These lines, together with the six in lines_data, cover all 43 lines of the table.
    const QList<std::pair<int, QString>> fixed{
        {1, "<table border='1' cellspacing='0' width='100%' height='1' cellpadding='0'>"},
        {2, "       <tr>"},
        {4, "\t\t\t&nbsp;"},
        {5, "\t\t</td>"},
        {6, "\t\t<td>"},
        {7, "\t\t\t&nbsp;"},
        {8, "\t\t</td>"},
        {9, "\t</tr>"},
        {10, "\t<tr>"},
        {12, "\t\t\t<div>"},
        {14, "\t\t\t\t</iframe>"},
        {15, "\t\t\t</div>"},
        {16, "\t\t</td>"},
        {17, "\t\t<td>"},
        {18, "\t\t\t<div>"},
        {19, "\t\t\t\t<font face='Arial Unicode MS'>"},
        {21, "\t\t\t\t\t\tКомментарий"},
        {22, "\t\t\t\t\t</div>"},
        {23, "\t\t\t\t</font>"},
        {24, "\t\t\t</div>"},
        {25, "\t\t</td>"},
        {26, "\t</tr>"},
        {27, "\t<tr>"},
        {29, "\t\t\t<div>"},
        {30, "\t\t\t\t<font face='Webdings' size='5'>"},
        {32, "\t\t\t\t\t\t<div>"},
        {33, "\t\t\t\t\t\t\t354"},
        {34, "\t\t\t\t\t\t</div>"},
        {35, "\t\t\t\t\t</div>"},
        {36, "\t\t\t\t</font>"},
        {37, "\t\t\t</div>"},
        {38, "\t\t</td>"},
        {39, "\t\t<td>"},
        {40, "\t\t\t&nbsp;"},
        {41, "\t\t</td>"},
        {42, "\t</tr>"},
        {43, "</table>"},
    };
    // value() gives an empty string for a missing index, so a short result fails the check instead
    // of crashing, and the failure message names the line.
    for (const auto &[number, text] : fixed)
        QVERIFY2(code.value(number - 1) == text, qPrintable(QString::number(number)));
}

// Runs the tests with no GUI, and the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_GUILESS_MAIN(NavigatorCodeGeneratorTest)
#include "NavigatorCodeGeneratorTest.moc"
