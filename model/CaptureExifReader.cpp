// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptureExifReader.h"

#include "ExifBlockReader.h"
#include "PhotoTable.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace pelorin {

namespace {

// GPS tags as the GPS IFD numbers them.
constexpr ExifTag GpsLatitudeRef = ExifTag(0x0001);
constexpr ExifTag GpsLatitude = ExifTag(0x0002);
constexpr ExifTag GpsLongitudeRef = ExifTag(0x0003);
constexpr ExifTag GpsLongitude = ExifTag(0x0004);
constexpr ExifTag GpsAltitudeRef = ExifTag(0x0005);
constexpr ExifTag GpsAltitude = ExifTag(0x0006);
constexpr ExifTag GpsImgDirectionRef = ExifTag(0x0010);
constexpr ExifTag GpsImgDirection = ExifTag(0x0011);

class Block {
public:
    explicit Block(ExifData *data)
        : m_data(data)
        , m_order(exif_data_get_byte_order(data)) {}

    const ExifEntry *entry(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry *found = exif_content_get_entry(m_data->ifd[ifd], tag);
        return found && found->data && found->size > 0 ? found : nullptr;
    }

    // An ASCII value up to its first NUL; empty when missing or not text.
    QByteArray text(ExifIfd ifd, ExifTag tag) const {
        const ExifEntry *found = entry(ifd, tag);
        if (!found || found->format != EXIF_FORMAT_ASCII)
            return {};
        const QByteArray bytes(reinterpret_cast<const char *>(found->data), qsizetype(found->size));
        const qsizetype end = bytes.indexOf('\0');
        return end < 0 ? bytes : bytes.left(end);
    }

    // The n-th value of a rational entry; unknown when missing, short or divided by zero.
    std::optional<double> rational(ExifIfd ifd, ExifTag tag, unsigned n = 0) const {
        const ExifEntry *found = entry(ifd, tag);
        if (!found || found->components <= n)
            return std::nullopt;
        const unsigned char *value = found->data + 8 * n;
        if (found->size < 8 * (n + 1))
            return std::nullopt;
        if (found->format == EXIF_FORMAT_RATIONAL) {
            const ExifRational r = exif_get_rational(value, m_order);
            if (r.denominator == 0)
                return std::nullopt;
            return double(r.numerator) / double(r.denominator);
        }
        if (found->format == EXIF_FORMAT_SRATIONAL) {
            const ExifSRational r = exif_get_srational(value, m_order);
            if (r.denominator == 0)
                return std::nullopt;
            return double(r.numerator) / double(r.denominator);
        }
        return std::nullopt;
    }

    // Degrees, minutes and seconds as one angle, signed by its reference letter.
    std::optional<double> angle(ExifTag refTag, ExifTag tag, char positive, char negative,
                                double limit) const {
        const QByteArray ref = text(EXIF_IFD_GPS, refTag).trimmed().toUpper();
        const std::optional<double> degrees = rational(EXIF_IFD_GPS, tag, 0);
        const std::optional<double> minutes = rational(EXIF_IFD_GPS, tag, 1);
        const std::optional<double> seconds = rational(EXIF_IFD_GPS, tag, 2);
        if (ref.size() != 1 || (ref[0] != positive && ref[0] != negative) || !degrees || !minutes ||
            !seconds || *degrees < 0 || *minutes < 0 || *minutes >= 60 || *seconds < 0 ||
            *seconds >= 60)
            return std::nullopt;
        const double value = *degrees + *minutes / 60 + *seconds / 3600;
        if (value > limit)
            return std::nullopt;
        return ref[0] == positive ? value : -value;
    }

    std::optional<double> time() const {
        static const QRegularExpression stamp(
            QStringLiteral("^(\\d{4}):(\\d\\d):(\\d\\d) (\\d\\d):(\\d\\d):(\\d\\d)$"));
        const QRegularExpressionMatch parts =
            stamp.match(QString::fromLatin1(text(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL)));
        if (!parts.hasMatch())
            return std::nullopt;
        const auto number = [&parts](int n) {
            return parts.captured(n).toInt();
        };
        const QDate date(number(1), number(2), number(3));
        const QTime clock(number(4), number(5), number(6));
        if (!date.isValid() || !clock.isValid())
            return std::nullopt;
        double seconds = double(QDateTime(date, clock, QTimeZone::utc()).toSecsSinceEpoch());
        // The digits after the decimal point of the second.
        const QByteArray fraction = text(EXIF_IFD_EXIF, EXIF_TAG_SUB_SEC_TIME_ORIGINAL).trimmed();
        static const QRegularExpression digits(QStringLiteral("^\\d{1,9}$"));
        if (digits.match(QString::fromLatin1(fraction)).hasMatch())
            seconds += fraction.toDouble() / std::pow(10.0, double(fraction.size()));
        static const QRegularExpression offset(QStringLiteral("^([+-])(\\d\\d):(\\d\\d)$"));
        const QRegularExpressionMatch shift = offset.match(
            QString::fromLatin1(text(EXIF_IFD_EXIF, EXIF_TAG_OFFSET_TIME_ORIGINAL).trimmed()));
        if (shift.hasMatch()) {
            const int hours = shift.captured(2).toInt(), minutes = shift.captured(3).toInt();
            if (hours <= 14 && minutes < 60)
                seconds -= (shift.captured(1) == QLatin1String("-") ? -1 : 1) *
                           (hours * 3600 + minutes * 60);
        }
        return seconds;
    }

    std::optional<double> altitude() const {
        const std::optional<double> height = rational(EXIF_IFD_GPS, GpsAltitude);
        if (!height)
            return std::nullopt;
        // The reference is one byte, 1 below sea level; without it, above.
        const ExifEntry *ref = entry(EXIF_IFD_GPS, GpsAltitudeRef);
        if (!ref)
            return height;
        if (ref->format != EXIF_FORMAT_BYTE || ref->data[0] > 1)
            return std::nullopt;
        return ref->data[0] == 1 ? -*height : *height;
    }

    std::optional<double> heading() const {
        const std::optional<double> direction = rational(EXIF_IFD_GPS, GpsImgDirection);
        const QByteArray ref = text(EXIF_IFD_GPS, GpsImgDirectionRef).trimmed().toUpper();
        if (!direction || *direction < 0 || *direction > 360 ||
            !(ref.isEmpty() || ref == "T" || ref == "M"))
            return std::nullopt;
        return *direction == 360 ? 0 : *direction;
    }

private:
    ExifData *m_data;
    ExifByteOrder m_order;
};

} // namespace

PhotoCapture CaptureExifReader::read(const QString &path) {
    const ExifBlockReader::Block data = ExifBlockReader::read(path);
    PhotoCapture capture;
    if (!data)
        return capture;
    const Block block(data.get());
    capture.time = block.time();
    capture.latitude = block.angle(GpsLatitudeRef, GpsLatitude, 'N', 'S', 90);
    capture.longitude = block.angle(GpsLongitudeRef, GpsLongitude, 'E', 'W', 180);
    if (capture.hasPosition())
        capture.altitude = block.altitude();
    else
        capture.latitude = capture.longitude = std::nullopt;
    capture.heading = block.heading();
    return capture;
}

std::vector<PhotoCapture> CaptureExifReader::readPhotos(const QString &folder,
                                                        const PhotoTable &table,
                                                        const std::function<bool(int)> &going) {
    const QDir dir(folder);
    std::vector<PhotoCapture> captures;
    captures.reserve(size_t(table.count()));
    for (int n = 0; n < table.count(); ++n) {
        captures.push_back(read(dir.filePath(table.at(n).PhotoFile)));
        if (going && !going(n + 1))
            break;
    }
    return captures;
}

} // namespace pelorin
