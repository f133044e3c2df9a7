// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251Codec.h"

#include <QSet>
#include <QTest>

#include <iconv.h>

using namespace pelorin;

class Cp1251CodecTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void knownCharacters_data();
    void knownCharacters();
    void foreignCharactersBecomeReferences_data();
    void foreignCharactersBecomeReferences();
    void upperHalfAgreesWithTheSystem();
    void referencesComeBack_data();
    void referencesComeBack();
    void otherReferencesStay_data();
    void otherReferencesStay();
};

void Cp1251CodecTest::everyByteRoundTrips() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    const QString text = Cp1251Codec::decode(bytes);
    QCOMPARE(text.size(), 256);
    // Two bytes decoding to one character would lose one of them on the way back.
    QCOMPARE(QSet<QChar>(text.cbegin(), text.cend()).size(), 256);
    QCOMPARE(Cp1251Codec::encode(text), bytes);
}

void Cp1251CodecTest::knownCharacters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("<IMG SRC='a.jpg'>") << "<IMG SRC='a.jpg'>";
    QTest::newRow("title") << QByteArray("\xc2\xef\xe5\xf0\xb8\xe4") << "Вперёд";
    QTest::newRow("capital yo and ends of the alphabet")
        << QByteArray("\xa8\xc0\xdf\xe0\xff") << "ЁАЯая";
    QTest::newRow("euro, numero, dashes, quotes")
        << QByteArray("\x88\xb9\x96\x97\xab\xbb\x93\x94") << "€№–—«»“”";
    QTest::newRow("ukrainian and serbian letters")
        << QByteArray("\xaa\xaf\xb2\xa5\xb4\x80\x8a") << "ЄЇІҐґЂЉ";
}

void Cp1251CodecTest::knownCharacters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(Cp1251Codec::decode(bytes), text);
    QCOMPARE(Cp1251Codec::encode(text), bytes);
}

void Cp1251CodecTest::foreignCharactersBecomeReferences_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("check mark") << "ok ✓" << QByteArray("ok &#10003;");
    QTest::newRow("latin accent") << "café" << QByteArray("caf&#233;");
    // A surrogate pair is one character: one reference with its code point.
    QTest::newRow("emoji") << "a😀b" << QByteArray("a&#128512;b");
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + u'x' << QByteArray("&#55357;x");
    QTest::newRow("mixed with cyrillic")
        << "Мост ✓ €" << QByteArray("\xcc\xee\xf1\xf2 &#10003; \x88");
}

void Cp1251CodecTest::foreignCharactersBecomeReferences() {
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp1251Codec::encode(text), bytes);
}

// Every byte from 0x80 up, against the system's own converter; 0x98 is unassigned there.
void Cp1251CodecTest::upperHalfAgreesWithTheSystem() {
    const iconv_t converter = iconv_open("UTF-16LE", "WINDOWS-1251");
    QVERIFY(converter != iconv_t(-1));
    for (int b = 0x80; b <= 0xff; ++b) {
        if (b == 0x98)
            continue;
        char in = static_cast<char>(b);
        char16_t out = 0;
        char *inPointer = &in;
        char *outPointer = reinterpret_cast<char *>(&out);
        size_t inLeft = 1, outLeft = sizeof out;
        QVERIFY2(iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) != size_t(-1),
                 qPrintable(QString::number(b, 16)));
        QCOMPARE(Cp1251Codec::decode(QByteArray(1, in)), QString(QChar(out)));
    }
    iconv_close(converter);
}

void Cp1251CodecTest::referencesComeBack_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("latin accent and check mark") << "café ✓";
    QTest::newRow("emoji") << "a😀b";
    QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + u'x';
    QTest::newRow("with cyrillic and euro") << "Мост ✓ € ©";
    QTest::newRow("reference after reference") << "✓✓&";
}

void Cp1251CodecTest::referencesComeBack() {
    QFETCH(QString, text);
    QCOMPARE(Cp1251Codec::decodeReferences(Cp1251Codec::decode(Cp1251Codec::encode(text))), text);
}

// Texts with "&#" that the writer never makes from a character stay as they are.
void Cp1251CodecTest::otherReferencesStay_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII letter") << "&#65;";
    QTest::newRow("letter of the code page") << "&#1046;";
    QTest::newRow("leading zero") << "&#0233;";
    QTest::newRow("hexadecimal") << "&#xE9;";
    QTest::newRow("no semicolon") << "&#233 x";
    QTest::newRow("no digits") << "&#;";
    QTest::newRow("beyond Unicode") << "&#1114112;";
    QTest::newRow("far too long") << "&#99999999999999;";
    QTest::newRow("named") << "&eacute; &amp;";
    QTest::newRow("cut off") << "a&#";
}

void Cp1251CodecTest::otherReferencesStay() {
    QFETCH(QString, text);
    QCOMPARE(Cp1251Codec::decodeReferences(text), text);
}

QTEST_GUILESS_MAIN(Cp1251CodecTest)
#include "Cp1251CodecTest.moc"
