#include "Cp1251Codec.h"

#include <QSet>
#include <QTest>

using namespace pelorin;

class Cp1251CodecTest : public QObject {
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void knownCharacters_data();
    void knownCharacters();
    void foreignCharactersBecomeReferences_data();
    void foreignCharactersBecomeReferences();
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

QTEST_GUILESS_MAIN(Cp1251CodecTest)
#include "Cp1251CodecTest.moc"
