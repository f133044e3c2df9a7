// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <map>

namespace pelorin::test {

// Writes an EXIF APP1 segment byte by byte: the first IFD, the Exif IFD and the GPS IFD
// with the entries a test gives, pointers from the first to the others when they have any;
// with a thumbnail, a second IFD after them points at its bytes, stored at the block's end,
// as cameras do.
class ExifSegment {
public:
    enum Ifd { First, Exif, Gps };
    enum Type : quint16 { Byte = 1, Ascii = 2, Short = 3, Long = 4, Rational = 5 };

    explicit ExifSegment(bool bigEndian = false)
        : m_bigEndian(bigEndian) {}

    ExifSegment &text(Ifd ifd, quint16 tag, const QByteArray &value) {
        return raw(ifd, tag, Ascii, quint32(value.size() + 1), value + '\0');
    }
    ExifSegment &byte(Ifd ifd, quint16 tag, quint8 value) {
        return raw(ifd, tag, Byte, 1, QByteArray(1, char(value)));
    }
    // Numerator and denominator pairs.
    ExifSegment &rationals(Ifd ifd, quint16 tag, const QList<quint32> &parts) {
        QByteArray bytes;
        for (quint32 part : parts)
            bytes += u32(part);
        return raw(ifd, tag, Rational, quint32(parts.size() / 2), bytes);
    }
    ExifSegment &shortValue(Ifd ifd, quint16 tag, quint16 value) {
        return raw(ifd, tag, Short, 1, u16(value));
    }
    // A JPEG thumbnail in a second IFD.
    ExifSegment &thumbnail(const QByteArray &jpeg) {
        m_thumbnail = jpeg;
        return *this;
    }
    // Any entry, its value bytes already in the block's byte order.
    ExifSegment &raw(Ifd ifd, quint16 tag, Type type, quint32 count, const QByteArray &value) {
        m_entries[ifd][tag] = Entry{type, count, value};
        return *this;
    }

    QByteArray u16(quint16 v) const {
        QByteArray bytes(2, '\0');
        m_bigEndian ? qToBigEndian(v, bytes.data()) : qToLittleEndian(v, bytes.data());
        return bytes;
    }
    QByteArray u32(quint32 v) const {
        QByteArray bytes(4, '\0');
        m_bigEndian ? qToBigEndian(v, bytes.data()) : qToLittleEndian(v, bytes.data());
        return bytes;
    }

    QByteArray segment() const {
        std::map<Ifd, std::map<quint16, Entry>> entries = m_entries;
        const bool exif = entries.count(Exif) > 0, gps = entries.count(Gps) > 0;
        // Pointers are filled in below; they count in the first IFD's size now.
        if (exif)
            entries[First][0x8769] = Entry{Long, 1, u32(0)};
        if (gps)
            entries[First][0x8825] = Entry{Long, 1, u32(0)};
        entries[First];
        const auto ifdSize = [](const std::map<quint16, Entry> &ifd) {
            return 2 + 12 * quint32(ifd.size()) + 4;
        };
        std::map<Ifd, quint32> offsets;
        quint32 offset = 8;
        for (const auto &[ifd, list] : entries) {
            offsets[ifd] = offset;
            offset += ifdSize(list);
        }
        // The second IFD: where the thumbnail starts and how long it is.
        const quint32 thumbnailIfd = offset;
        if (!m_thumbnail.isEmpty())
            offset += 2 + 2 * 12 + 4;
        if (exif)
            entries[First][0x8769].value = u32(offsets[Exif]);
        if (gps)
            entries[First][0x8825].value = u32(offsets[Gps]);
        QByteArray tiff = m_bigEndian ? QByteArray("MM\x00\x2a", 4) : QByteArray("II\x2a\x00", 4);
        tiff += u32(8);
        QByteArray data;
        quint32 dataOffset = offset;
        for (const auto &[ifd, list] : entries) {
            tiff += u16(quint16(list.size()));
            for (const auto &[tag, entry] : list) {
                tiff += u16(tag) + u16(entry.type) + u32(entry.count);
                if (entry.value.size() <= 4) {
                    tiff += entry.value + QByteArray(4 - entry.value.size(), '\0');
                } else {
                    tiff += u32(dataOffset + quint32(data.size()));
                    data += entry.value;
                }
            }
            tiff += u32(ifd == First && !m_thumbnail.isEmpty() ? thumbnailIfd : 0);
        }
        if (!m_thumbnail.isEmpty()) {
            tiff += u16(2);
            tiff += u16(0x0201) + u16(Long) + u32(1) + u32(offset + quint32(data.size()));
            tiff += u16(0x0202) + u16(Long) + u32(1) + u32(quint32(m_thumbnail.size()));
            tiff += u32(0);
            data += m_thumbnail;
        }
        const QByteArray body = QByteArray("Exif\0\0", 6) + tiff + data;
        const int length = int(body.size()) + 2;
        return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + body;
    }

private:
    struct Entry {
        Type type;
        quint32 count;
        QByteArray value;
    };

    bool m_bigEndian;
    std::map<Ifd, std::map<quint16, Entry>> m_entries;
    QByteArray m_thumbnail;
};

} // namespace pelorin::test
