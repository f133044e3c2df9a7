// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebText.h"

#include <QStringList>
#include <QUrl>

namespace pelorin {

QString WebText::html(const QString &text) {
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            result += QLatin1String("&amp;");
            break;
        case u'<':
            result += QLatin1String("&lt;");
            break;
        case u'>':
            result += QLatin1String("&gt;");
            break;
        case u'"':
            result += QLatin1String("&quot;");
            break;
        case u'\'':
            result += QLatin1String("&#39;");
            break;
        default:
            result += c;
        }
    }
    return result;
}

QString WebText::url(const QString &relativePath) {
    QStringList segments = relativePath.split(QLatin1Char('/'));
    for (QString &segment : segments)
        segment = QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return segments.join(QLatin1Char('/'));
}

QString WebText::urlAttribute(const QString &relativePath) {
    return html(url(relativePath));
}

QString WebText::shortened(const QString &text, int length) {
    const QString line = text.simplified();
    if (line.size() <= length)
        return line;
    // Room for the ellipsis; cut at the last space within the length when there is one, and
    // without the punctuation the cut leaves at the end.
    qsizetype cut = line.lastIndexOf(QLatin1Char(' '), length - 1);
    if (cut <= 0)
        cut = length - 1;
    QString result = line.left(cut);
    while (!result.isEmpty() && !result.back().isLetterOrNumber())
        result.chop(1);
    if (result.isEmpty())
        result = line.left(length - 1);
    if (result.back().isHighSurrogate())
        result.chop(1);
    return result + QChar(0x2026);
}

QString WebText::wordsShortened(const QString &text, int length) {
    QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        if (word.size() > length) {
            const qsizetype head = length / 2;
            word = word.left(head) + QChar(0x2026) + word.right(length - 1 - head);
        }
    return words.join(QLatin1Char(' '));
}

} // namespace pelorin
