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

} // namespace pelorin
