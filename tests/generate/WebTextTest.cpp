// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebText.h"

#include <QTest>

using namespace pelorin;

class WebTextTest : public QObject {
    Q_OBJECT

private slots:
    void shortened_data();
    void shortened();
    void wordsShortened_data();
    void wordsShortened();
};

void WebTextTest::shortened_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short enough") << QStringLiteral("Мост через реку") << 15
                                  << QStringLiteral("Мост через реку");
    QTest::newRow("lines and spaces made one line")
        << QStringLiteral("  Мост\n через\t реку ") << 20 << QStringLiteral("Мост через реку");
    QTest::newRow("cut at a word's end")
        << QStringLiteral("Мост через реку Мойку") << 17 << QStringLiteral("Мост через реку…");
    QTest::newRow("no word cut in its middle")
        << QStringLiteral("Мост через реку") << 14 << QStringLiteral("Мост через…");
    QTest::newRow("punctuation before the cut dropped")
        << QStringLiteral("Мост — и дальше") << 8 << QStringLiteral("Мост…");
    QTest::newRow("one long word cut within it")
        << QStringLiteral("Достопримечательность") << 8 << QStringLiteral("Достопр…");
    QTest::newRow("no half of a surrogate pair")
        << QStringLiteral("ab\U0001F600cd") << 4 << QStringLiteral("ab…");
    QTest::newRow("empty") << QString() << 10 << QString();
}

void WebTextTest::shortened() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, expected);
    const QString result = WebText::shortened(text, length);
    QCOMPARE(result, expected);
    QVERIFY(result.size() <= length);
}

void WebTextTest::wordsShortened_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("short words kept")
        << QStringLiteral("Вид на Неву с моста") << QStringLiteral("Вид на Неву с моста");
    QTest::newRow("a camera's name, its start and end kept")
        << QStringLiteral("IMG_20240517_102030_panorama") << QStringLiteral("IMG_2024…panorama");
    QTest::newRow("only the long word") << QStringLiteral("Вид DSC_0001_0002_0003_0004 слева")
                                        << QStringLiteral("Вид DSC_0001…003_0004 слева");
    QTest::newRow("exactly the length")
        << QStringLiteral("abcdefghijklmnopq") << QStringLiteral("abcdefghijklmnopq");
}

void WebTextTest::wordsShortened() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(WebText::wordsShortened(text, 17), expected);
}

QTEST_APPLESS_MAIN(WebTextTest)
#include "WebTextTest.moc"
