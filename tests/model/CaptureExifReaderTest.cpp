// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptureExifReader.h"
#include "ExifSegment.h"
#include "TestPhotos.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>

using namespace pelorin;
using namespace pelorin::test;

namespace {

using E = ExifSegment;

constexpr quint16 DateTimeOriginal = 0x9003, OffsetTimeOriginal = 0x9011,
                  SubSecTimeOriginal = 0x9291;
constexpr quint16 LatitudeRef = 1, Latitude = 2, LongitudeRef = 3, Longitude = 4, AltitudeRef = 5,
                  Altitude = 6, DirectionRef = 0x10, Direction = 0x11;

// What every complete block below records, changed row by row.
ExifSegment complete(bool bigEndian = false) {
    ExifSegment block(bigEndian);
    block.text(E::Exif, DateTimeOriginal, "2024:05:01 10:20:30")
        .text(E::Exif, SubSecTimeOriginal, "25")
        .text(E::Exif, OffsetTimeOriginal, "+03:00")
        .text(E::Gps, LatitudeRef, "N")
        .rationals(E::Gps, Latitude, {55, 1, 45, 1, 1234, 100})
        .text(E::Gps, LongitudeRef, "E")
        .rationals(E::Gps, Longitude, {37, 1, 37, 1, 0, 1})
        .byte(E::Gps, AltitudeRef, 0)
        .rationals(E::Gps, Altitude, {12345, 100})
        .text(E::Gps, DirectionRef, "T")
        .rationals(E::Gps, Direction, {9050, 100});
    return block;
}

double utc(int year, int month, int day, int hour, int minute, int second) {
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc())
                      .toSecsSinceEpoch());
}

const double Unknown = std::nan("");
// 10:20:30.25 at UTC+3.
const double Taken = utc(2024, 5, 1, 7, 20, 30) + 0.25;
const double North = 55 + 45.0 / 60 + 12.34 / 3600;
const double East = 37 + 37.0 / 60;

void compareValue(const std::optional<double> &actual, double expected, const char *name) {
    if (std::isnan(expected)) {
        QVERIFY2(!actual, qPrintable(QStringLiteral("%1 %2, unknown expected")
                                         .arg(QLatin1String(name))
                                         .arg(actual.value_or(0), 0, 'f', 6)));
    } else {
        QVERIFY2(actual, qPrintable(QStringLiteral("%1 unknown").arg(QLatin1String(name))));
        QVERIFY2(std::abs(*actual - expected) < 1e-6,
                 qPrintable(QStringLiteral("%1 %2, %3 expected")
                                .arg(QLatin1String(name))
                                .arg(*actual, 0, 'f', 6)
                                .arg(expected, 0, 'f', 6)));
    }
}

} // namespace

class CaptureExifReaderTest : public QObject {
    Q_OBJECT
private slots:
    void read_data();
    void read();
    void fileWithoutBlock();

private:
    QTemporaryDir m_dir;
};

void CaptureExifReaderTest::read_data() {
    QTest::addColumn<QByteArray>("segment");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("heading");

    QTest::newRow("little-endian")
        << complete().segment() << Taken << North << East << 123.45 << 90.5;
    QTest::newRow("big-endian") << complete(true).segment() << Taken << North << East << 123.45
                                << 90.5;
    QTest::newRow("south, west, below the sea, magnetic north")
        << complete(true)
               .text(E::Gps, LatitudeRef, "S")
               .text(E::Gps, LongitudeRef, "W")
               .byte(E::Gps, AltitudeRef, 1)
               .text(E::Gps, DirectionRef, "M")
               .segment()
        << Taken << -North << -East << -123.45 << 90.5;
    QTest::newRow("only a capture time")
        << ExifSegment().text(E::Exif, DateTimeOriginal, "2024:05:01 10:20:30").segment()
        << utc(2024, 5, 1, 10, 20, 30) << Unknown << Unknown << Unknown << Unknown;
    QTest::newRow("west of Greenwich, a hundredth of a second")
        << complete()
               .text(E::Exif, OffsetTimeOriginal, "-05:30")
               .text(E::Exif, SubSecTimeOriginal, "01")
               .segment()
        << utc(2024, 5, 1, 15, 50, 30) + 0.01 << North << East << 123.45 << 90.5;
    QTest::newRow("fraction and offset not numbers")
        << complete()
               .text(E::Exif, OffsetTimeOriginal, "+3")
               .text(E::Exif, SubSecTimeOriginal, "ab")
               .segment()
        << utc(2024, 5, 1, 10, 20, 30) << North << East << 123.45 << 90.5;
    QTest::newRow("month 13")
        << complete().text(E::Exif, DateTimeOriginal, "2024:13:01 10:20:30").segment() << Unknown
        << North << East << 123.45 << 90.5;
    QTest::newRow("blank date")
        << complete().text(E::Exif, DateTimeOriginal, "    :  :     :  :  ").segment() << Unknown
        << North << East << 123.45 << 90.5;
    QTest::newRow("date as a number")
        << complete().raw(E::Exif, DateTimeOriginal, E::Long, 1, E().u32(20240501)).segment()
        << Unknown << North << East << 123.45 << 90.5;
    QTest::newRow("latitude divided by zero")
        << complete().rationals(E::Gps, Latitude, {55, 0, 45, 1, 0, 1}).segment() << Taken
        << Unknown << Unknown << Unknown << 90.5;
    QTest::newRow("latitude of two values")
        << complete().rationals(E::Gps, Latitude, {55, 1, 45, 1}).segment() << Taken << Unknown
        << Unknown << Unknown << 90.5;
    QTest::newRow("latitude as whole numbers")
        << complete()
               .raw(E::Gps, Latitude, E::Long, 3, E().u32(55) + E().u32(45) + E().u32(0))
               .segment()
        << Taken << Unknown << Unknown << Unknown << 90.5;
    QTest::newRow("latitude beyond the pole")
        << complete().rationals(E::Gps, Latitude, {91, 1, 0, 1, 0, 1}).segment() << Taken << Unknown
        << Unknown << Unknown << 90.5;
    // What a camera without a fix writes; the equator or the prime meridian alone is a place.
    QTest::newRow("0 N 0 E") << complete()
                                    .rationals(E::Gps, Latitude, {0, 1, 0, 1, 0, 1})
                                    .rationals(E::Gps, Longitude, {0, 1, 0, 1, 0, 1})
                                    .segment()
                             << Taken << Unknown << Unknown << Unknown << 90.5;
    QTest::newRow("on the equator")
        << complete().rationals(E::Gps, Latitude, {0, 1, 0, 1, 0, 1}).segment() << Taken << 0.0
        << East << 123.45 << 90.5;
    QTest::newRow("60 minutes")
        << complete().rationals(E::Gps, Longitude, {37, 1, 60, 1, 0, 1}).segment() << Taken
        << Unknown << Unknown << Unknown << 90.5;
    QTest::newRow("latitude without its letter")
        << complete().text(E::Gps, LatitudeRef, "").segment() << Taken << Unknown << Unknown
        << Unknown << 90.5;
    QTest::newRow("altitude below nothing") << complete().byte(E::Gps, AltitudeRef, 2).segment()
                                            << Taken << North << East << Unknown << 90.5;
    QTest::newRow("altitude without its reference")
        << complete().raw(E::Gps, AltitudeRef, E::Byte, 0, {}).segment() << Taken << North << East
        << 123.45 << 90.5;
    QTest::newRow("heading of 360") << complete().rationals(E::Gps, Direction, {360, 1}).segment()
                                    << Taken << North << East << 123.45 << 0.0;
    QTest::newRow("heading of 400") << complete().rationals(E::Gps, Direction, {400, 1}).segment()
                                    << Taken << North << East << 123.45 << Unknown;
    QTest::newRow("heading toward X") << complete().text(E::Gps, DirectionRef, "X").segment()
                                      << Taken << North << East << 123.45 << Unknown;
    QTest::newRow("cut short") << complete().segment().left(40) << Unknown << Unknown << Unknown
                               << Unknown << Unknown;
}

void CaptureExifReaderTest::read() {
    QFETCH(QByteArray, segment);
    QFETCH(double, time);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(double, altitude);
    QFETCH(double, heading);
    QVERIFY(m_dir.isValid());
    const PhotoCapture capture = CaptureExifReader::read(
        writeQuarteredPhoto(m_dir.path(), QStringLiteral("photo.jpg"), {16, 16}, segment));
    compareValue(capture.time, time, "time");
    compareValue(capture.latitude, latitude, "latitude");
    compareValue(capture.longitude, longitude, "longitude");
    compareValue(capture.altitude, altitude, "altitude");
    compareValue(capture.heading, heading, "heading");
}

void CaptureExifReaderTest::fileWithoutBlock() {
    QVERIFY(m_dir.isValid());
    const PhotoCapture nothing;
    QCOMPARE(CaptureExifReader::read(
                 writeQuarteredPhoto(m_dir.path(), QStringLiteral("plain.jpg"), {16, 16}, {})),
             nothing);
    QCOMPARE(CaptureExifReader::read(m_dir.filePath(QStringLiteral("missing.jpg"))), nothing);
    QCOMPARE(CaptureExifReader::read(
                 writeFile(m_dir.path(), QStringLiteral("text.jpg"), "not a photo at all")),
             nothing);
}

QTEST_GUILESS_MAIN(CaptureExifReaderTest)
#include "CaptureExifReaderTest.moc"
