// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestPhotos.h"
#include "JpegDecoder.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The embedded thumbnail is painted in other colours than the photo, so that the picture
// shows which of the two it was made from.
const QColor ThumbTopLeft(0, 200, 200);
const QColor ThumbTopRight(200, 0, 200);
const QColor ThumbBottomLeft(250, 250, 250);
const QColor ThumbBottomRight(110, 110, 110);
const Corners ThumbColours{ThumbTopLeft, ThumbTopRight, ThumbBottomLeft, ThumbBottomRight};
const Corners PhotoColours{TopLeft, TopRight, BottomLeft, BottomRight};

// The corners of colours once a photo of that orientation stands upright.
Corners turned(const Corners &c, int orientation) {
    switch (orientation) {
    case 2:
        return {c[1], c[0], c[3], c[2]};
    case 3:
        return {c[3], c[2], c[1], c[0]};
    case 4:
        return {c[2], c[3], c[0], c[1]};
    case 5:
        return {c[0], c[2], c[1], c[3]};
    case 6:
        return {c[2], c[0], c[3], c[1]};
    case 7:
        return {c[3], c[1], c[2], c[0]};
    case 8:
        return {c[1], c[3], c[0], c[2]};
    default:
        return c;
    }
}

} // namespace

class ExifThumbnailTest : public QObject {
    Q_OBJECT

private slots:
    void embeddedThumbnailStandsForPhoto_data();
    void embeddedThumbnailStandsForPhoto();
    void decodedPhotoKeepsProportionsWithinBound_data();
    void decodedPhotoKeepsProportionsWithinBound();

private:
    QTemporaryDir m_dir;
};

void ExifThumbnailTest::embeddedThumbnailStandsForPhoto_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QByteArray>("thumbnail");
    QTest::addColumn<bool>("embedded");

    const QSize photo(320, 240);
    const QByteArray thumbnail = quarteredJpeg({160, 120}, ThumbColours);
    QTest::newRow("no thumbnail") << photo << 1 << QByteArray() << false;
    for (int orientation = 1; orientation <= 8; ++orientation)
        QTest::addRow("orientation %d", orientation) << photo << orientation << thumbnail << true;

    // A 5:3 photo in a 4:3 thumbnail: black bars of 16 above and below the picture.
    const QSize wide(320, 192);
    const QByteArray letterboxed = quarteredJpeg({160, 128}, ThumbColours, QRect(0, 16, 160, 96));
    QTest::newRow("letterboxed") << wide << 1 << letterboxed << true;
    QTest::newRow("letterboxed, turned") << wide << 6 << letterboxed << true;
    QTest::newRow("letterboxed, mirrored") << wide << 4 << letterboxed << true;
    // A photo cropped by an editor that left the old thumbnail behind.
    QTest::newRow("other proportions")
        << wide << 1 << quarteredJpeg({160, 128}, ThumbColours) << false;
    QTest::newRow("other proportions, turned")
        << wide << 6 << quarteredJpeg({160, 128}, ThumbColours) << false;

    QTest::newRow("damaged") << photo << 1 << thumbnail.left(thumbnail.size() / 2) << false;
    QTest::newRow("not a JPEG") << photo << 1 << QByteArray(600, '\x5a') << false;
    QTest::newRow("larger than the photo")
        << photo << 1 << quarteredJpeg({640, 480}, ThumbColours) << false;
    QTest::newRow("too small to show")
        << photo << 1 << quarteredJpeg({40, 30}, ThumbColours) << false;
}

void ExifThumbnailTest::embeddedThumbnailStandsForPhoto() {
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(QByteArray, thumbnail);
    QFETCH(bool, embedded);
    const QString path = writeQuarteredPhoto(m_dir.path(), "photo.jpg", stored,
                                             exifSegment(orientation, false, thumbnail));
    const QSize upright = orientation >= 5 ? stored.transposed() : stored;

    const PhotoThumbnail made =
        JpegDecoder::scanThumbnail(path, JpegDecoder::ThumbnailBox, {256, 256});
    QCOMPARE(made.embedded, embedded);
    QCOMPARE(made.picture.pixelSize, upright);
    QCOMPARE(made.picture.imageSize, JpegDecoder::ThumbnailBox);
    QCOMPARE(made.picture.pixels.size(), 156 * 116 * 4);
    QVERIFY(!made.picture.damaged);
    const Corners expected = turned(embedded ? ThumbColours : PhotoColours, orientation);
    QVERIFY2(sameCorners(cornersOf(made.picture), expected),
             qPrintable(describe(cornersOf(made.picture)) + " instead of " + describe(expected)));
    // Only a photo decoded from its own data has a picture for the desktop's cache.
    QCOMPARE(made.proportional.pixels.isEmpty(), embedded);

    // The photo's own size and full picture never come from the thumbnail.
    QCOMPARE(JpegDecoder::readSize(path), upright);
    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QVERIFY2(sameCorners(cornersOf(full), turned(PhotoColours, orientation)),
             qPrintable(describe(cornersOf(full))));
}

void ExifThumbnailTest::decodedPhotoKeepsProportionsWithinBound_data() {
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("bound");
    QTest::addColumn<QSize>("proportional");
    // 4000 by 3000 decodes at 1/8 to 500 by 375; the bound takes it to 256 by 192.
    QTest::newRow("large") << QSize(4000, 3000) << 1 << QSize(256, 256) << QSize(256, 192);
    QTest::newRow("large, turned") << QSize(4000, 3000) << 6 << QSize(256, 256) << QSize(192, 256);
    // 400 by 300 decodes at 4/8 to 200 by 150, within the bound: kept as decoded.
    QTest::newRow("within the bound") << QSize(400, 300) << 1 << QSize(256, 256) << QSize(200, 150);
    QTest::newRow("no bound") << QSize(400, 300) << 1 << QSize() << QSize();
}

void ExifThumbnailTest::decodedPhotoKeepsProportionsWithinBound() {
    QFETCH(QSize, stored);
    QFETCH(int, orientation);
    QFETCH(QSize, bound);
    QFETCH(QSize, proportional);
    const QString path =
        writeQuarteredPhoto(m_dir.path(), "plain.jpg", stored, exifSegment(orientation));
    const PhotoThumbnail made = JpegDecoder::scanThumbnail(path, JpegDecoder::ThumbnailBox, bound);
    QVERIFY(!made.embedded);
    QCOMPARE(made.proportional.imageSize, proportional);
    if (proportional.isEmpty())
        return;
    QCOMPARE(made.proportional.pixels.size(), proportional.width() * proportional.height() * 4);
    QVERIFY2(sameCorners(cornersOf(made.proportional), turned(PhotoColours, orientation)),
             qPrintable(describe(cornersOf(made.proportional))));
}

QTEST_GUILESS_MAIN(ExifThumbnailTest)
#include "ExifThumbnailTest.moc"
