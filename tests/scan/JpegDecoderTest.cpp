#include "JpegDecoder.h"
#include "FileError.h"
#include "TestPhotos.h"

#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {
const QColor Left(200, 40, 40);
const QColor Right(30, 60, 220);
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
}

void JpegDecoderTest::decodesGreyscale() {
    QImage grey(300, 200, QImage::Format_Grayscale8);
    grey.fill(QColor(120, 120, 120));
    const QString path = m_dir.filePath("grey.jpg");
    QVERIFY(grey.save(path, "JPG", 95));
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
}

void JpegDecoderTest::unreadableFileThrowsNamingIt() {
    QFETCH(QString, path);
    const QString name = QFileInfo(path).fileName();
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
            QVERIFY2(error.message().contains(name), qPrintable(error.message()));
        }
    }
}

QTEST_GUILESS_MAIN(JpegDecoderTest)
#include "JpegDecoderTest.moc"
