// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251Codec.h"

#include <QHash>

namespace pelorin {

// Code points of the bytes 0x80..0xFF. 0x98 is unassigned in the code page and maps to
// the C1 control of the same value, so every byte decodes and encodes back unchanged.
static constexpr char16_t upperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 0x88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 0x98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // 0xA0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // 0xA8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // 0xB0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // 0xB8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // 0xC0: А..Я
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // 0xE0: а..я
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

QString Cp1251Codec::decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = byte < 0x80 ? QChar(byte) : QChar(upperHalf[byte - 0x80]);
    }
    return text;
}

static const QHash<char32_t, char> &upperHalfBytes() {
    static const QHash<char32_t, char> bytes = [] {
        QHash<char32_t, char> map;
        for (int i = 0; i < 128; ++i)
            map.insert(upperHalf[i], static_cast<char>(0x80 + i));
        return map;
    }();
    return bytes;
}

QByteArray Cp1251Codec::encode(QStringView text) {
    const auto &bytes = upperHalfBytes();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i].unicode();
        // A surrogate pair is one character and gives one reference; a lone surrogate
        // keeps its own value rather than vanishing.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < text.size() &&
            text[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (codePoint < 0x80) {
            out.append(static_cast<char>(codePoint));
            continue;
        }
        const auto found = bytes.constFind(codePoint);
        if (found != bytes.cend())
            out.append(*found);
        else
            out.append("&#" + QByteArray::number(codePoint) + ';');
    }
    return out;
}

QString Cp1251Codec::decodeReferences(const QString &text) {
    if (!text.contains(QLatin1String("&#")))
        return text;
    const auto &bytes = upperHalfBytes();
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype start = text.indexOf(QLatin1String("&#"), i);
        if (start < 0)
            break;
        out += QStringView(text).mid(i, start - i);
        qsizetype end = start + 2;
        while (end < text.size() && end - start <= 9 && text[end].isDigit() &&
               text[end].unicode() < 0x80)
            ++end;
        const QStringView digits = QStringView(text).mid(start + 2, end - start - 2);
        bool ok = false;
        const uint codePoint = digits.toUInt(&ok, 10);
        const bool made = ok && end < text.size() && text[end] == u';' && digits[0] != u'0' &&
                          codePoint >= 0x80 && codePoint <= 0x10FFFF &&
                          !bytes.contains(char32_t(codePoint));
        if (!made) {
            out += QStringView(text).mid(start, 2);
            i = start + 2;
            continue;
        }
        // A lone surrogate came from a lone surrogate and goes back as one.
        if (QChar::requiresSurrogates(codePoint)) {
            out += QChar(QChar::highSurrogate(codePoint));
            out += QChar(QChar::lowSurrogate(codePoint));
        } else {
            out += QChar(char16_t(codePoint));
        }
        i = end + 1;
    }
    out += QStringView(text).mid(i);
    return out;
}

} // namespace pelorin
