// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"
#include "FileError.h"
#include "TestPhotos.h"

#include <QTemporaryDir>
#include <QTest>

#include <QtEndian>
#include <atomic>
#include <sys/stat.h>
#include <thread>

using namespace pelorin;
using namespace pelorin::test;

namespace {
const QColor Left(200, 40, 40);
const QColor Right(30, 60, 220);

QString fixture(const QString &name) {
    return QStringLiteral(PELORIN_TEST_DATA "/jpeg/") + name;
}

// Every way of reading a photo must fail with our error, naming the file.
void expectRefusedByAll(const QString &path, const QString &expectedText) {
    const std::function<void()> operations[] = {
        [&] { JpegDecoder::readSize(path); },
        [&] { JpegDecoder::decodeThumbnail(path); },
        [&] { JpegDecoder::decodeFull(path); },
    };
    for (const auto &operation : operations) {
        try {
            operation();
            QFAIL("no error");
        } catch (const FileError &error) {
            QVERIFY2(error.message().contains(QFileInfo(path).fileName()),
                     qPrintable(error.message()));
            QVERIFY2(error.message().contains(expectedText), qPrintable(error.message()));
        }
    }
}
QByteArray fixtureBytes(const QString &name) {
    QFile file(fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The photo with its frame header (SOF0, SOF2, SOF9 …) claiming size instead.
QByteArray withClaimedSize(QByteArray bytes, QSize size) {
    for (qsizetype at = 2; at + 9 < bytes.size();) {
        const auto marker = uchar(bytes[at + 1]);
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            qToBigEndian<quint16>(quint16(size.height()), bytes.data() + at + 5);
            qToBigEndian<quint16>(quint16(size.width()), bytes.data() + at + 7);
            return bytes;
        }
        at += 2 + qFromBigEndian<quint16>(bytes.constData() + at + 2);
    }
    qFatal("no frame header");
}
} // namespace

class JpegDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void readsSizeFromHeader_data();
    void readsSizeFromHeader();
    void choosesSmallestScaleCoveringBox_data();
    void choosesSmallestScaleCoveringBox();
    void thumbnailFillsBoxStretched_data();
    void thumbnailFillsBoxStretched();
    void decodesFullSize();
    void decodesGreyscale();
    void unreadableFileThrowsNamingIt_data();
    void unreadableFileThrowsNamingIt();
    void decodesEveryCodingKind_data();
    void decodesEveryCodingKind();
    void decodesCmykAsRgb_data();
    void decodesCmykAsRgb();
    void refusesHugeClaimedSize_data();
    void refusesHugeClaimedSize();
    void refusesEndlessScans();
    void damagedDataLeavesGreyRemainder_data();
    void damagedDataLeavesGreyRemainder();
    void photoRewrittenWhileReadIsNoFault();
    void claimedSizeAroundTheLimit_data();
    void claimedSizeAroundTheLimit();
    void scansAroundTheLimit_data();
    void scansAroundTheLimit();
    void cutProgressivePhotoKeepsItsScans();

private:
    QTemporaryDir m_dir;
};

void JpegDecoderTest::readsSizeFromHeader_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("odd") << QSize(37, 23);
    QTest::newRow("portrait") << QSize(480, 640);
}

void JpegDecoderTest::readsSizeFromHeader() {
    QFETCH(QSize, size);
    QCOMPARE(JpegDecoder::readSize(writePhoto(m_dir.path(), "size.jpg", size)), size);
}

void JpegDecoderTest::choosesSmallestScaleCoveringBox_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<int>("numerator");
    // The box is the thumbnail's, 156 by 116; a dimension scales to ceil(d * M / 8).
    QTest::newRow("4000x3000 at 1/8 is 500x375") << QSize(4000, 3000) << 1;
    QTest::newRow("1920x1080 at 1/8 is 240x135") << QSize(1920, 1080) << 1;
    QTest::newRow("1248x928 at 1/8 is the box exactly") << QSize(1248, 928) << 1;
    QTest::newRow("1240x928 at 1/8 is one short") << QSize(1240, 928) << 2;
    QTest::newRow("1241x921 rounds up to the box") << QSize(1241, 921) << 1;
    QTest::newRow("320x240 at 1/2") << QSize(320, 240) << 4;
    QTest::newRow("312x232 at 1/2 is the box exactly") << QSize(312, 232) << 4;
    QTest::newRow("only the height is short") << QSize(4000, 400) << 3;
    QTest::newRow("160x120 at full size") << QSize(160, 120) << 8;
    QTest::newRow("smaller than the box") << QSize(100, 50) << 8;
}

void JpegDecoderTest::choosesSmallestScaleCoveringBox() {
    QFETCH(QSize, image);
    QFETCH(int, numerator);
    QCOMPARE(JpegDecoder::scaleNumerator(image, JpegDecoder::ThumbnailBox), numerator);
}

void JpegDecoderTest::thumbnailFillsBoxStretched_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("scaled 1/8") << QSize(2000, 1500);
    QTest::newRow("scaled 1/2") << QSize(320, 240);
    QTest::newRow("full size") << QSize(160, 120);
    QTest::newRow("enlarged") << QSize(40, 30);
    QTest::newRow("wide and low") << QSize(1000, 60);
}

void JpegDecoderTest::thumbnailFillsBoxStretched() {
    QFETCH(QSize, size);
    const DecodedPhoto photo =
        JpegDecoder::decodeThumbnail(writePhoto(m_dir.path(), "thumb.jpg", size, Left, Right));
    QCOMPARE(photo.pixelSize, size);
    QCOMPARE(photo.imageSize, QSize(156, 116));
    QCOMPARE(photo.pixels.size(), 156 * 116 * 4);
    // Each half of the photo fills its half of the box, from edge to edge.
    for (int y : {0, 58, 115}) {
        QVERIFY2(sameColour(pixelAt(photo, 0, y), Left), qPrintable(QString::number(y)));
        QVERIFY(sameColour(pixelAt(photo, 60, y), Left));
        QVERIFY(sameColour(pixelAt(photo, 96, y), Right));
        QVERIFY(sameColour(pixelAt(photo, 155, y), Right));
    }
    QCOMPARE(uchar(photo.pixels[3]), uchar(0xff));
}

void JpegDecoderTest::decodesFullSize() {
    const DecodedPhoto photo =
        JpegDecoder::decodeFull(writePhoto(m_dir.path(), "full.jpg", QSize(64, 48), Left, Right));
    QCOMPARE(photo.pixelSize, QSize(64, 48));
    QCOMPARE(photo.imageSize, QSize(64, 48));
    QCOMPARE(photo.pixels.size(), 64 * 48 * 4);
    QVERIFY(sameColour(pixelAt(photo, 4, 24), Left));
    QVERIFY(sameColour(pixelAt(photo, 60, 47), Right));
    QVERIFY(!photo.damaged);
}

void JpegDecoderTest::decodesGreyscale() {
    QImage grey(300, 200, QImage::Format_Grayscale8);
    grey.fill(QColor(120, 120, 120));
    const QString path = writeFile(m_dir.path(), "grey.jpg", jpegBytes(grey));
    const DecodedPhoto photo = JpegDecoder::decodeThumbnail(path);
    QCOMPARE(photo.pixelSize, QSize(300, 200));
    QVERIFY(sameColour(pixelAt(photo, 78, 58), QColor(120, 120, 120)));
}

void JpegDecoderTest::unreadableFileThrowsNamingIt_data() {
    QTest::addColumn<QString>("path");
    QFile valid(writePhoto(m_dir.path(), "valid.jpg", QSize(64, 48)));
    QVERIFY(valid.open(QIODevice::ReadOnly));
    const QByteArray bytes = valid.readAll();
    QTest::newRow("missing") << m_dir.filePath("missing.jpg");
    QTest::newRow("empty") << writeFile(m_dir.path(), "empty.jpg", {});
    QTest::newRow("not a JPEG") << writeFile(m_dir.path(), "text.jpg", "<html>not a photo</html>");
    QTest::newRow("cut in the header") << writeFile(m_dir.path(), "cut.jpg", bytes.left(40));
    QTest::newRow("folder") << m_dir.path();
    // Never waited on, never read without end.
    const QString pipe = m_dir.filePath("pipe.jpg");
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QTest::newRow("pipe") << pipe;
    QVERIFY(QFile::link(pipe, m_dir.filePath("to-pipe.jpg")));
    QTest::newRow("link to a pipe") << m_dir.filePath("to-pipe.jpg");
    QVERIFY(QFile::link("/dev/zero", m_dir.filePath("zero.jpg")));
    QTest::newRow("link to /dev/zero") << m_dir.filePath("zero.jpg");
}

void JpegDecoderTest::unreadableFileThrowsNamingIt() {
    QFETCH(QString, path);
    expectRefusedByAll(path, QStringLiteral("не открыта"));
}

void JpegDecoderTest::decodesEveryCodingKind_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("baseline") << "baseline.jpg";
    QTest::newRow("progressive") << "progressive.jpg";
    QTest::newRow("arithmetic") << "arith.jpg";
    QTest::newRow("greyscale") << "grey.jpg";
    QTest::newRow("restart markers") << "restart.jpg";
}

// The fixtures are 16 by 16: left half (200, 40, 40), right half (40, 60, 220), the
// greyscale one grey.
void JpegDecoderTest::decodesEveryCodingKind() {
    QFETCH(QString, name);
    const QString path = fixture(name);
    QCOMPARE(JpegDecoder::readSize(path), QSize(16, 16));
    const DecodedPhoto thumbnail = JpegDecoder::decodeThumbnail(path);
    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QCOMPARE(thumbnail.pixelSize, QSize(16, 16));
    QCOMPARE(full.imageSize, QSize(16, 16));
    QVERIFY(!full.damaged);
    const bool grey = name == QLatin1String("grey.jpg");
    QVERIFY(sameColour(pixelAt(full, 2, 8), grey ? QColor(124, 124, 124) : QColor(200, 40, 40)));
    QVERIFY(sameColour(pixelAt(full, 13, 8), grey ? QColor(124, 124, 124) : QColor(40, 60, 220)));
}

void JpegDecoderTest::decodesCmykAsRgb_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("CMYK, Adobe marker, inks inverted") << "cmyk.jpg";
    QTest::newRow("CMYK, no marker, inks as they are") << "cmyk-plain.jpg";
    QTest::newRow("YCCK") << "ycck.jpg";
}

// The fixtures hold full magenta and yellow on the left (red), full cyan, some magenta
// and no yellow on the right (blue, RGB 0, 80, 255), no black.
void JpegDecoderTest::decodesCmykAsRgb() {
    QFETCH(QString, name);
    const QString path = fixture(name);
    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QCOMPARE(full.imageSize, QSize(16, 16));
    QVERIFY2(sameColour(pixelAt(full, 2, 8), QColor(255, 0, 0)),
             qPrintable(pixelAt(full, 2, 8).name()));
    QVERIFY2(sameColour(pixelAt(full, 13, 8), QColor(0, 80, 255)),
             qPrintable(pixelAt(full, 13, 8).name()));
    QCOMPARE(uchar(full.pixels[3]), uchar(0xff));
    const DecodedPhoto thumbnail = JpegDecoder::decodeThumbnail(path);
    QVERIFY(sameColour(pixelAt(thumbnail, 10, 58), QColor(255, 0, 0)));
    QVERIFY(sameColour(pixelAt(thumbnail, 145, 58), QColor(0, 80, 255)));
}

void JpegDecoderTest::refusesHugeClaimedSize_data() {
    QTest::addColumn<QString>("name");
    // A few hundred bytes each, whose headers claim 65000 by 65000 pixels.
    QTest::newRow("progressive") << "bomb-progressive.jpg";
    QTest::newRow("baseline") << "bomb-baseline.jpg";
    QTest::newRow("arithmetic") << "bomb-arithmetic.jpg";
}

void JpegDecoderTest::refusesHugeClaimedSize() {
    QFETCH(QString, name);
    expectRefusedByAll(fixture(name), QStringLiteral("65000 × 65000"));
}

void JpegDecoderTest::refusesEndlessScans() {
    // 190 scans of 8 by 8 pixels: one per component and coefficient.
    const QString path = fixture(QStringLiteral("manyscans.jpg"));
    QCOMPARE(JpegDecoder::readSize(path), QSize(8, 8));
    QVERIFY_THROWS_EXCEPTION(FileError, JpegDecoder::decodeThumbnail(path));
    QVERIFY_THROWS_EXCEPTION(FileError, JpegDecoder::decodeFull(path));
}

void JpegDecoderTest::damagedDataLeavesGreyRemainder_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("baseline") << "baseline";
    QTest::newRow("arithmetic") << "arith";
}

void JpegDecoderTest::damagedDataLeavesGreyRemainder() {
    QFETCH(QString, name);
    QByteArray bytes;
    if (name == QLatin1String("baseline")) {
        QFile photo(writePhoto(m_dir.path(), "whole.jpg", QSize(64, 256), Left, Right));
        QVERIFY(photo.open(QIODevice::ReadOnly));
        bytes = photo.readAll();
    } else {
        QFile photo(fixture("arith-tall.jpg")); // 16 by 128
        QVERIFY(photo.open(QIODevice::ReadOnly));
        bytes = photo.readAll();
    }
    // Cut in the middle of the compressed data, well after the header.
    const qsizetype scan = bytes.indexOf("\xff\xda");
    QVERIFY(scan > 0);
    const QString path =
        writeFile(m_dir.path(), "cut.jpg", bytes.left(scan + (bytes.size() - scan) / 2));
    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QVERIFY(full.damaged);
    QVERIFY(sameColour(pixelAt(full, 2, 0), Left));
    const int bottom = full.imageSize.height() - 1;
    QCOMPARE(pixelAt(full, full.imageSize.width() - 1, bottom), QColor(128, 128, 128));
    QCOMPARE(uchar(full.pixels[full.pixels.size() - 1]), uchar(0xff));
    QVERIFY(JpegDecoder::decodeThumbnail(path).damaged);
}

// Another program truncating and rewriting the photo while it is decoded (a copy over it,
// a card pulled out) makes the decode fail or show a damaged photo; it never ends the
// program.
void JpegDecoderTest::photoRewrittenWhileReadIsNoFault() {
    const QString path = writePhoto(m_dir.path(), "rewritten.jpg", QSize(1600, 1200));
    QFile original(path);
    QVERIFY(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    original.close();

    std::atomic<bool> stop{false};
    std::thread rewriter([&] {
        while (!stop) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite)) {
                file.resize(bytes.size() / 3);
                file.resize(0);
                file.write(bytes);
            }
        }
    });
    int decoded = 0, refused = 0;
    for (int i = 0; i < 60; ++i) {
        try {
            const DecodedPhoto photo = JpegDecoder::decodeFull(path);
            QCOMPARE(photo.imageSize, QSize(1600, 1200));
            ++decoded;
        } catch (const FileError &error) {
            QVERIFY(error.message().contains(QStringLiteral("rewritten.jpg")));
            ++refused;
        }
    }
    stop = true;
    rewriter.join();
    QCOMPARE(decoded + refused, 60);
}

// Rows: a few hundred bytes whose header claims a size near the limit of 250 megapixels.
// Over it, every reading refuses the photo naming the size; up to it, the photo is read,
// and as its data ends at once, quickly and marked damaged, whatever its coding.
void JpegDecoderTest::claimedSizeAroundTheLimit_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("refused");
    QTest::newRow("baseline, 20000 × 12500, the limit")
        << "baseline.jpg" << QSize(20000, 12500) << false;
    QTest::newRow("baseline, 20000 × 12501") << "baseline.jpg" << QSize(20000, 12501) << true;
    QTest::newRow("progressive, 25000 × 10000")
        << "progressive.jpg" << QSize(25000, 10000) << false;
    QTest::newRow("progressive, 25000 × 10001") << "progressive.jpg" << QSize(25000, 10001) << true;
    QTest::newRow("progressive, 15000 × 15000")
        << "progressive.jpg" << QSize(15000, 15000) << false;
    QTest::newRow("arithmetic, 15000 × 15000") << "arith.jpg" << QSize(15000, 15000) << false;
    QTest::newRow("arithmetic, 15812 × 15812") << "arith.jpg" << QSize(15812, 15812) << true;
}

void JpegDecoderTest::claimedSizeAroundTheLimit() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, refused);
    const QString path =
        writeFile(m_dir.path(), "claimed.jpg", withClaimedSize(fixtureBytes(name), size));
    if (refused) {
        expectRefusedByAll(path, QStringLiteral("%1 × %2").arg(size.width()).arg(size.height()));
        return;
    }
    QCOMPARE(JpegDecoder::readSize(path), size);
    const DecodedPhoto thumbnail = JpegDecoder::decodeThumbnail(path);
    QCOMPARE(thumbnail.pixelSize, size);
    QCOMPARE(thumbnail.imageSize, JpegDecoder::ThumbnailBox);
    QVERIFY(thumbnail.damaged);
    QCOMPARE(pixelAt(thumbnail, 150, 110), QColor(128, 128, 128));
}

// Rows: a progressive photo cut after so many scans; up to 100 scans it is read.
void JpegDecoderTest::scansAroundTheLimit_data() {
    QTest::addColumn<int>("scans");
    QTest::addColumn<bool>("refused");
    QTest::newRow("99 scans") << 99 << false;
    QTest::newRow("100 scans") << 100 << false;
    QTest::newRow("101 scans") << 101 << true;
}

void JpegDecoderTest::scansAroundTheLimit() {
    QFETCH(int, scans);
    QFETCH(bool, refused);
    const QByteArray bytes = fixtureBytes("manyscans.jpg");
    qsizetype cut = 0;
    for (int scan = 0; scan <= scans; ++scan) {
        cut = bytes.indexOf("\xff\xda", cut + 1);
        QVERIFY(cut > 0);
    }
    const QString path = writeFile(m_dir.path(), "scans.jpg", bytes.left(cut) + "\xff\xd9");
    for (const bool full : {false, true}) {
        try {
            const DecodedPhoto photo =
                full ? JpegDecoder::decodeFull(path) : JpegDecoder::decodeThumbnail(path);
            QVERIFY2(!refused, "read a photo of too many scans");
            QCOMPARE(photo.pixelSize, QSize(8, 8));
        } catch (const FileError &error) {
            QVERIFY2(refused, qPrintable(error.message()));
            QVERIFY2(error.message().contains("100 проходов"), qPrintable(error.message()));
        }
    }
}

// A progressive photo cut short in its last scans still shows what the earlier scans hold.
void JpegDecoderTest::cutProgressivePhotoKeepsItsScans() {
    QImage image(QSize(512, 2048), QImage::Format_RGB32);
    image.fill(Right);
    QPainter(&image).fillRect(0, 0, 256, 2048, Left);
    const QByteArray bytes = jpegBytes(image, 95, true);
    // Cut in the middle of the last scan after the first that holds more than a few bytes.
    QList<qsizetype> scans;
    for (qsizetype at = bytes.indexOf("\xff\xda"); at >= 0; at = bytes.indexOf("\xff\xda", at + 1))
        scans << at;
    scans << bytes.size();
    qsizetype cut = 0;
    for (qsizetype i = 1; i + 1 < scans.size(); ++i) {
        if (scans[i + 1] - scans[i] > 256)
            cut = scans[i] + (scans[i + 1] - scans[i]) / 2;
    }
    QVERIFY(cut > 0);
    const QString path = writeFile(m_dir.path(), "cut-progressive.jpg", bytes.left(cut));
    const DecodedPhoto full = JpegDecoder::decodeFull(path);
    QVERIFY(full.damaged);
    for (const int y : {0, 1024, 2047}) {
        QVERIFY2(sameColour(pixelAt(full, 10, y), Left), qPrintable(pixelAt(full, 10, y).name()));
        QVERIFY2(sameColour(pixelAt(full, 500, y), Right),
                 qPrintable(pixelAt(full, 500, y).name()));
    }
}

QTEST_GUILESS_MAIN(JpegDecoderTest)
#include "JpegDecoderTest.moc"
