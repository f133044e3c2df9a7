// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCodec.h"
#include "TestPhotos.h"

#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A picture of size in the decoder's layout (B, G, R, unused), cut into the quarters
// TopLeft, TopRight, BottomLeft and BottomRight; rows are padding bytes apart beyond
// their pixels.
QByteArray quartered(QSize size, int padding) {
    const qsizetype stride = qsizetype(size.width()) * 4 + padding;
    QByteArray pixels(stride * size.height(), '\x55');
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool right = x >= size.width() / 2, bottom = y >= size.height() / 2;
            const QColor colour =
                bottom ? (right ? BottomRight : BottomLeft) : (right ? TopRight : TopLeft);
            char *pixel = pixels.data() + y * stride + x * 4;
            pixel[0] = char(colour.blue());
            pixel[1] = char(colour.green());
            pixel[2] = char(colour.red());
        }
    }
    return pixels;
}

// Within two levels a channel: a flat area comes back all but exactly.
bool nearlySame(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) <= 2 &&
           qAbs(actual.green() - expected.green()) <= 2 &&
           qAbs(actual.blue() - expected.blue()) <= 2;
}

} // namespace

class ThumbnailCodecTest : public QObject {
    Q_OBJECT

private slots:
    void keepsThePicture_data();
    void keepsThePicture();
    void expandsSmallerWhenAsked_data();
    void expandsSmallerWhenAsked();
    void nothingToKeep();
    void damagedDataGivesNoPicture();
    void compressesAThumbnailInPlace();
    void leavesAPictureItCannotCompress_data();
    void leavesAPictureItCannotCompress();
};

void ThumbnailCodecTest::keepsThePicture_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("padding");
    QTest::newRow("the block's thumbnail") << QSize(156, 116) << 0;
    QTest::newRow("odd sizes, padded rows") << QSize(157, 93) << 12;
}

void ThumbnailCodecTest::keepsThePicture() {
    QFETCH(QSize, size);
    QFETCH(int, padding);
    const QByteArray pixels = quartered(size, padding);
    const QByteArray jpeg =
        ThumbnailCodec::compress(reinterpret_cast<const uchar *>(pixels.data()), size,
                                 qsizetype(size.width()) * 4 + padding, QStringLiteral("p.jpg"));
    QVERIFY(jpeg.startsWith("\xff\xd8"));
    const DecodedPhoto photo = ThumbnailCodec::expand(jpeg);
    QCOMPARE(photo.imageSize, size);
    QCOMPARE(photo.pixelSize, size);
    QCOMPARE(photo.pixels.size(), qsizetype(size.width()) * 4 * size.height());
    // Each quarter's outer corner lies in a block of one colour, which comes back all but
    // exactly; the pixels either side of the lines between the quarters, in blocks that
    // hold an edge, come back as JPEG keeps an edge: roughly, but without a quarter's
    // colour bleeding into the next, as halved colour resolution would make it.
    const int w = size.width(), h = size.height();
    const int midX = w / 2, midY = h / 2;
    const QList<std::tuple<QPoint, QColor, bool>> points{
        {{0, 0}, TopLeft, true},
        {{w - 1, 0}, TopRight, true},
        {{0, h - 1}, BottomLeft, true},
        {{w - 1, h - 1}, BottomRight, true},
        {{midX - 1, midY - 1}, TopLeft, false},
        {{midX, midY - 1}, TopRight, false},
        {{midX - 1, midY}, BottomLeft, false},
        {{midX, midY}, BottomRight, false},
    };
    for (const auto &[point, colour, flat] : points) {
        const QColor actual = pixelAt(photo, point.x(), point.y());
        QVERIFY2(flat ? nearlySame(actual, colour) : sameColour(actual, colour),
                 qPrintable(QStringLiteral("%1,%2: %3, not %4")
                                .arg(point.x())
                                .arg(point.y())
                                .arg(actual.name(), colour.name())));
    }
}

void ThumbnailCodecTest::expandsSmallerWhenAsked_data() {
    QTest::addColumn<QSize>("atLeast");
    QTest::addColumn<QSize>("expanded");
    // 156 by 116 at M/8: 4/8 is the least that covers 64 by 48; 7/8 the least for 130 by 90.
    QTest::newRow("the map's size") << QSize(64, 48) << QSize(78, 58);
    QTest::newRow("wider than 6/8") << QSize(130, 90) << QSize(137, 102);
    QTest::newRow("larger than the picture") << QSize(400, 300) << QSize(156, 116);
    QTest::newRow("not given") << QSize() << QSize(156, 116);
}

void ThumbnailCodecTest::expandsSmallerWhenAsked() {
    QFETCH(QSize, atLeast);
    QFETCH(QSize, expanded);
    const QSize size(156, 116);
    const QByteArray pixels = quartered(size, 0);
    const DecodedPhoto photo = ThumbnailCodec::expand(
        ThumbnailCodec::compress(reinterpret_cast<const uchar *>(pixels.data()), size, 156 * 4,
                                 QStringLiteral("p.jpg")),
        atLeast);
    QCOMPARE(photo.imageSize, expanded);
    QCOMPARE(photo.pixelSize, size);
    const int right = expanded.width() - 1, bottom = expanded.height() - 1;
    QVERIFY(sameColour(pixelAt(photo, 0, 0), TopLeft));
    QVERIFY(sameColour(pixelAt(photo, right, 0), TopRight));
    QVERIFY(sameColour(pixelAt(photo, 0, bottom), BottomLeft));
    QVERIFY(sameColour(pixelAt(photo, right, bottom), BottomRight));
}

void ThumbnailCodecTest::nothingToKeep() {
    QCOMPARE(ThumbnailCodec::compress(nullptr, QSize(), 0, QStringLiteral("p.jpg")), QByteArray());
    QCOMPARE(ThumbnailCodec::compress(nullptr, QSize(0, 10), 0, QStringLiteral("p.jpg")),
             QByteArray());
    const DecodedPhoto photo = ThumbnailCodec::expand({});
    QVERIFY(photo.pixels.isEmpty());
    QVERIFY(photo.imageSize.isEmpty());
}

void ThumbnailCodecTest::damagedDataGivesNoPicture() {
    const QSize size(32, 24);
    const QByteArray pixels = quartered(size, 0);
    const QByteArray jpeg = ThumbnailCodec::compress(reinterpret_cast<const uchar *>(pixels.data()),
                                                     size, 32 * 4, QStringLiteral("p.jpg"));
    for (const QByteArray &bad :
         {QByteArray("not a picture at all"), jpeg.left(2), QByteArray(jpeg).replace(0, 2, "xx")}) {
        const DecodedPhoto photo = ThumbnailCodec::expand(bad);
        QVERIFY(photo.pixels.isEmpty());
        QVERIFY(photo.imageSize.isEmpty());
    }
}

void ThumbnailCodecTest::compressesAThumbnailInPlace() {
    // A damaged photo's thumbnail, as the scan hands it over: its sizes and its damage stay,
    // its pixels give way to the compressed picture.
    DecodedPhoto made;
    made.pixelSize = QSize(4000, 3000);
    made.imageSize = QSize(156, 116);
    made.pixels = quartered(made.imageSize, 0);
    made.damaged = true;
    const DecodedPhoto kept =
        ThumbnailCodec::compressPicture(std::move(made), QStringLiteral("p.jpg"));
    QVERIFY(kept.pixels.isEmpty());
    QVERIFY(kept.compressed.startsWith("\xff\xd8"));
    QCOMPARE(kept.pixelSize, QSize(4000, 3000));
    QCOMPARE(kept.imageSize, QSize(156, 116));
    QVERIFY(kept.damaged);
    const DecodedPhoto back = ThumbnailCodec::expand(kept.compressed);
    QCOMPARE(back.imageSize, QSize(156, 116));
    QVERIFY(nearlySame(pixelAt(back, 0, 0), TopLeft));
    QVERIFY(nearlySame(pixelAt(back, 155, 0), TopRight));
    QVERIFY(nearlySame(pixelAt(back, 0, 115), BottomLeft));
    QVERIFY(nearlySame(pixelAt(back, 155, 115), BottomRight));
}

void ThumbnailCodecTest::leavesAPictureItCannotCompress_data() {
    QTest::addColumn<QSize>("imageSize");
    QTest::addColumn<int>("pixelBytes");
    QTest::newRow("no pixels") << QSize(156, 116) << 0;
    QTest::newRow("fewer pixels than its size") << QSize(156, 116) << 156 * 4 * 115;
    QTest::newRow("no size") << QSize() << 64;
    QTest::newRow("a row of nothing") << QSize(0, 116) << 64;
}

void ThumbnailCodecTest::leavesAPictureItCannotCompress() {
    QFETCH(QSize, imageSize);
    QFETCH(int, pixelBytes);
    DecodedPhoto made;
    made.pixelSize = QSize(4000, 3000);
    made.imageSize = imageSize;
    made.pixels = QByteArray(pixelBytes, '\x40');
    const DecodedPhoto kept =
        ThumbnailCodec::compressPicture(std::move(made), QStringLiteral("p.jpg"));
    QVERIFY(kept.compressed.isEmpty());
    QCOMPARE(kept.pixels, QByteArray(pixelBytes, '\x40'));
    QCOMPARE(kept.imageSize, imageSize);
    QCOMPARE(kept.pixelSize, QSize(4000, 3000));
}

QTEST_GUILESS_MAIN(ThumbnailCodecTest)
#include "ThumbnailCodecTest.moc"
