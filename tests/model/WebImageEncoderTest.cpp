// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebImageEncoder.h"
#include "JpegDecoder.h"
#include "TestPhotos.h"

#include <QTemporaryDir>
#include <QTest>
#include <lcms2.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// A colour well inside both gamuts, as stored in the photo.
const QColor Stored(120, 200, 120);
// The same colour when the photo is in Adobe RGB (primaries 0.64/0.33, 0.21/0.71,
// 0.15/0.06, white D65, gamma 2.2), written in sRGB: worked out from the two colour spaces'
// published matrices.
const QColor InSrgb(51, 201, 116);

QByteArray savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

QByteArray adobeRgbProfile() {
    const cmsCIExyY white{0.3127, 0.3290, 1};
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
    cmsToneCurve *curves[3] = {gamma, gamma, gamma};
    const QByteArray profile = savedProfile(cmsCreateRGBProfile(&white, &primaries, curves));
    cmsFreeToneCurve(gamma);
    return profile;
}

QByteArray greyProfile() {
    cmsToneCurve *gamma = cmsBuildGamma(nullptr, 2.2);
    const QByteArray profile = savedProfile(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return profile;
}

// The APP2 segment carrying piece number of count of an ICC profile.
QByteArray iccSegment(const QByteArray &piece, int number, int count) {
    QByteArray segment("\xff\xe2");
    const int length = 2 + 14 + int(piece.size());
    segment.append(char(length >> 8)).append(char(length & 0xff));
    segment.append("ICC_PROFILE", 12).append(char(number)).append(char(count)).append(piece);
    return segment;
}

// profile cut into count pieces, their segments in the order given (numbers from 1).
QByteArray inPieces(const QByteArray &profile, int count, const QList<int> &order) {
    const qsizetype size = (profile.size() + count - 1) / count;
    QByteArray segments;
    for (const int number : order)
        segments += iccSegment(profile.mid((number - 1) * size, size), number, count);
    return segments;
}

// Writes a photo of one colour, with segments right after its start marker, and makes its web
// pictures.
WebImageEncoder::Result encoded(const QString &folder, const QByteArray &segments) {
    QDir().mkpath(folder);
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Stored);
    QByteArray jpeg = jpegBytes(image, 100);
    jpeg.insert(2, segments);
    return WebImageEncoder::encode(writeFile(folder, QStringLiteral("p.jpg"), jpeg), false, false);
}

QColor middleOf(const QString &folder, const QByteArray &jpeg) {
    const DecodedPhoto picture = JpegDecoder::decodeFull(writeFile(folder, "web.jpg", jpeg));
    return pixelAt(picture, picture.imageSize.width() / 2, picture.imageSize.height() / 2);
}

} // namespace

class WebImageEncoderTest : public QObject {
    Q_OBJECT
private slots:
    void convertedToSrgb_data();
    void convertedToSrgb();
    void keptAsItIs_data();
    void keptAsItIs();
};

void WebImageEncoderTest::convertedToSrgb_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("in one segment") << 1 << QList<int>{1};
    QTest::newRow("in three segments") << 3 << QList<int>{1, 2, 3};
    QTest::newRow("in three segments out of order") << 3 << QList<int>{3, 1, 2};
}

void WebImageEncoderTest::convertedToSrgb() {
    QFETCH(int, count);
    QFETCH(QList<int>, order);
    const QTemporaryDir dir;
    const WebImageEncoder::Result result =
        encoded(dir.path(), inPieces(adobeRgbProfile(), count, order));
    QCOMPARE(result.images.size(), size_t(1));
    const QColor middle = middleOf(dir.path(), result.images[0].jpeg);
    QVERIFY2(std::abs(middle.red() - InSrgb.red()) <= 4 &&
                 std::abs(middle.green() - InSrgb.green()) <= 4 &&
                 std::abs(middle.blue() - InSrgb.blue()) <= 4,
             qPrintable(middle.name()));
}

void WebImageEncoderTest::keptAsItIs_data() {
    QTest::addColumn<QByteArray>("segments");
    const QByteArray adobe = adobeRgbProfile();
    QTest::newRow("sRGB") << iccSegment(savedProfile(cmsCreate_sRGBProfile()), 1, 1);
    QTest::newRow("grey") << iccSegment(greyProfile(), 1, 1);
    QTest::newRow("cut short") << iccSegment(adobe.left(adobe.size() / 2), 1, 1);
    QByteArray scrambled = adobe;
    for (qsizetype i = 128; i < scrambled.size(); i += 7)
        scrambled[i] = char(scrambled[i] ^ 0x5a);
    QTest::newRow("scrambled") << iccSegment(scrambled, 1, 1);
    QTest::newRow("not a profile") << iccSegment(QByteArray(300, 'x'), 1, 1);
    QTest::newRow("a piece missing") << inPieces(adobe, 3, {1, 3});
    QTest::newRow("a piece twice") << inPieces(adobe, 3, {1, 2, 2, 3});
    QTest::newRow("counts disagree") << inPieces(adobe, 2, {1}) + inPieces(adobe, 3, {2, 3});
    QTest::newRow("piece 0") << iccSegment(adobe, 0, 1);
    QTest::newRow("empty") << iccSegment({}, 1, 1);
}

void WebImageEncoderTest::keptAsItIs() {
    QFETCH(QByteArray, segments);
    const QTemporaryDir dir;
    const WebImageEncoder::Result untagged = encoded(dir.filePath("untagged"), {});
    const WebImageEncoder::Result tagged = encoded(dir.filePath("tagged"), segments);
    QCOMPARE(tagged.images.size(), untagged.images.size());
    for (size_t i = 0; i < tagged.images.size(); ++i)
        QVERIFY(tagged.images[i].jpeg == untagged.images[i].jpeg);
    // As stored: the picture's colour is the photo's.
    const QColor middle = middleOf(dir.path(), untagged.images[0].jpeg);
    QVERIFY2(std::abs(middle.red() - Stored.red()) <= 4, qPrintable(middle.name()));
}

QTEST_GUILESS_MAIN(WebImageEncoderTest)
#include "WebImageEncoderTest.moc"
