// SPDX-License-Identifier: GPL-3.0-or-later
#include "RussianPlural.h"

#include <QTest>

using namespace pelorin;

class RussianPluralTest : public QObject {
    Q_OBJECT

private slots:
    void formByCount_data();
    void formByCount();
};

void RussianPluralTest::formByCount_data() {
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "0 фотографий";
    QTest::newRow("1") << qint64(1) << "1 фотография";
    QTest::newRow("2") << qint64(2) << "2 фотографии";
    QTest::newRow("4") << qint64(4) << "4 фотографии";
    QTest::newRow("5") << qint64(5) << "5 фотографий";
    QTest::newRow("11: not as 1") << qint64(11) << "11 фотографий";
    QTest::newRow("12: not as 2") << qint64(12) << "12 фотографий";
    QTest::newRow("14") << qint64(14) << "14 фотографий";
    QTest::newRow("21") << qint64(21) << "21 фотография";
    QTest::newRow("22") << qint64(22) << "22 фотографии";
    QTest::newRow("25") << qint64(25) << "25 фотографий";
    QTest::newRow("101") << qint64(101) << "101 фотография";
    QTest::newRow("111") << qint64(111) << "111 фотографий";
    QTest::newRow("1004") << qint64(1004) << "1004 фотографии";
    QTest::newRow("1012") << qint64(1012) << "1012 фотографий";
}

void RussianPluralTest::formByCount() {
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(RussianPlural::counted(count, QStringLiteral("фотография"),
                                    QStringLiteral("фотографии"), QStringLiteral("фотографий")),
             expected);
}

QTEST_GUILESS_MAIN(RussianPluralTest)
#include "RussianPluralTest.moc"
