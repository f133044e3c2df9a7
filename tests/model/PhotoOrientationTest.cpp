// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPhotos.h"
#include "JpegDecoder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Stored landscape, so that a quarter turn shows in the size.
const QSize Stored(160, 120);

// An application segment of marker (0xe1 XMP, 0xe2 ICC) with header and filler bytes of
// padding, as photo editors put them before the EXIF block.
QByteArray appSegment(int marker, const QByteArray &header, int padding) {
    const QByteArray body = header + QByteArray(padding, 'p');
    const int length = int(body.size()) + 2;
    return QByteArray("\xff", 1) + char(marker) + char(length >> 8) + char(length & 0xff) + body;
}

} // namespace

class PhotoOrientationTest : public QObject {
    Q_OBJECT

private slots:
    void decodesUpright_data();
    void decodesUpright();
    void untaggedPhotoIsUnchanged();
    void damagedPhotoStaysDamagedWhenTurned();

private:
    QTemporaryDir m_dir;
};

void PhotoOrientationTest::decodesUpright_data() {
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<Corners>("corners");
    const QColor TL = TopLeft, TR = TopRight, BL = BottomLeft, BR = BottomRight;
    const QSize turned(120, 160);
    QTest::newRow("1 as stored") << exifSegment(1) << Stored << Corners{TL, TR, BL, BR};
    QTest::newRow("2 mirrored") << exifSegment(2) << Stored << Corners{TR, TL, BR, BL};
    QTest::newRow("3 half turn") << exifSegment(3) << Stored << Corners{BR, BL, TR, TL};
    QTest::newRow("4 upside down mirror") << exifSegment(4) << Stored << Corners{BL, BR, TL, TR};
    QTest::newRow("5 transposed") << exifSegment(5) << turned << Corners{TL, BL, TR, BR};
    QTest::newRow("6 quarter clockwise") << exifSegment(6) << turned << Corners{BL, TL, BR, TR};
    QTest::newRow("7 transverse") << exifSegment(7) << turned << Corners{BR, TR, BL, TL};
    QTest::newRow("8 quarter anticlockwise") << exifSegment(8) << turned << Corners{TR, BR, TL, BL};
    QTest::newRow("6 big-endian") << exifSegment(6, true) << turned << Corners{BL, TL, BR, TR};
    QTest::newRow("no EXIF block") << QByteArray() << Stored << Corners{TL, TR, BL, BR};
    QTest::newRow("0 out of range") << exifSegment(0) << Stored << Corners{TL, TR, BL, BR};
    QTest::newRow("9 out of range") << exifSegment(9) << Stored << Corners{TL, TR, BL, BR};
    QTest::newRow("3 big-endian") << exifSegment(3, true) << Stored << Corners{BR, BL, TR, TL};
    QTest::newRow("5 big-endian") << exifSegment(5, true) << turned << Corners{TL, BL, TR, BR};
    QTest::newRow("7 big-endian") << exifSegment(7, true) << turned << Corners{BR, TR, BL, TL};
    QTest::newRow("8 big-endian") << exifSegment(8, true) << turned << Corners{TR, BR, TL, BL};
    // The block may come after other segments that run well past the first kilobytes.
    const QByteArray xmp = appSegment(0xe1, QByteArray("http://ns.adobe.com/xap/1.0/\0", 29), 8192);
    const QByteArray icc = appSegment(0xe2, QByteArray("ICC_PROFILE\0\x01\x01", 14), 20480);
    QTest::newRow("8 after an 8 KB XMP segment")
        << xmp + exifSegment(8) << turned << Corners{TR, BR, TL, BL};
    QTest::newRow("6 after a 20 KB ICC segment")
        << icc + exifSegment(6) << turned << Corners{BL, TL, BR, TR};
    QTest::newRow("7 big-endian after both")
        << xmp + icc + exifSegment(7, true) << turned << Corners{BR, TR, BL, TL};
    // A block cut short: the segment's length still covers it, its IFD does not.
    QByteArray cut = exifSegment(6).left(16);
    cut[3] = char(cut.size() - 2);
    QTest::newRow("damaged block") << cut << Stored << Corners{TL, TR, BL, BR};
}

void PhotoOrientationTest::decodesUpright() {
    QFETCH(QByteArray, segment);
    QFETCH(QSize, upright);
    QFETCH(Corners, corners);
    const QString path = writeQuarteredPhoto(m_dir.path(), "photo.jpg", Stored, segment);

    QCOMPARE(JpegDecoder::readSize(path), upright);

    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QCOMPARE(full.pixelSize, upright);
    QCOMPARE(full.imageSize, upright);
    QCOMPARE(full.pixels.size(), upright.width() * upright.height() * 4);
    QVERIFY2(sameCorners(cornersOf(full), corners), qPrintable(describe(cornersOf(full))));

    // The thumbnail fills the whole box with the upright picture, whatever its shape.
    const DecodedPhoto thumbnail = JpegDecoder::decodeThumbnail(path);
    QCOMPARE(thumbnail.pixelSize, upright);
    QCOMPARE(thumbnail.imageSize, JpegDecoder::ThumbnailBox);
    QCOMPARE(thumbnail.pixels.size(), 156 * 116 * 4);
    QVERIFY2(sameCorners(cornersOf(thumbnail), corners),
             qPrintable(describe(cornersOf(thumbnail))));
}

void PhotoOrientationTest::untaggedPhotoIsUnchanged() {
    // The same picture with and without an orientation 1 block decodes to the same bytes.
    const QString tagged = writeQuarteredPhoto(m_dir.path(), "tagged.jpg", Stored, exifSegment(1));
    const QString plain = writeQuarteredPhoto(m_dir.path(), "plain.jpg", Stored, {});
    QCOMPARE(JpegDecoder::decodeFull(tagged).pixels, JpegDecoder::decodeFull(plain).pixels);
    QCOMPARE(JpegDecoder::decodeThumbnail(tagged).pixels,
             JpegDecoder::decodeThumbnail(plain).pixels);
}

void PhotoOrientationTest::damagedPhotoStaysDamagedWhenTurned() {
    QFile whole(writeQuarteredPhoto(m_dir.path(), "whole6.jpg", Stored, exifSegment(6)));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Cut in the middle of the compressed data, well after the EXIF block and the header.
    const qsizetype scan = bytes.indexOf("\xff\xda");
    QVERIFY(scan > 0);
    const QString cut =
        writeFile(m_dir.path(), "cut6.jpg", bytes.left(scan + (bytes.size() - scan) / 2));
    const DecodedPhoto full = JpegDecoder::decodeFull(cut);
    QCOMPARE(full.imageSize, QSize(120, 160));
    QVERIFY(full.damaged);
    QVERIFY(JpegDecoder::decodeThumbnail(cut).damaged);
}

QTEST_GUILESS_MAIN(PhotoOrientationTest)
#include "PhotoOrientationTest.moc"
