// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteIndexGenerator.h"

#include "SiteAssets.h"
#include "WebImageEncoder.h"
#include "WebText.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace pelorin {

namespace {

// The walk map as inline SVG: a line for every link, a dot for every photo, each dot a
// link to the photo's page.
QStringList mapLines(const PublishedWalk &walk) {
    if (walk.photos.empty())
        return {};
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const PublishedPhoto &photo : walk.photos) {
        left = std::min(left, photo.mapCell.x());
        right = std::max(right, photo.mapCell.x());
        top = std::min(top, photo.mapCell.y());
        bottom = std::max(bottom, photo.mapCell.y());
    }
    const int cell = SiteIndexGenerator::CellSize;
    const auto x = [&](const PublishedPhoto &photo) {
        return QString::number((photo.mapCell.x() - left) * cell + cell / 2);
    };
    const auto y = [&](const PublishedPhoto &photo) {
        return QString::number((photo.mapCell.y() - top) * cell + cell / 2);
    };
    const QString width = QString::number((right - left + 1) * cell);
    const QString height = QString::number((bottom - top + 1) * cell);
    QStringList lines;
    lines << QStringLiteral("<svg class=\"map\" viewBox=\"0 0 ") + width + QLatin1Char(' ') +
                 height + QStringLiteral("\" width=\"") + width + QStringLiteral("\" height=\"") +
                 height + QStringLiteral("\" role=\"group\" aria-label=\"Карта прогулки\">");
    for (const PublishedPhoto &photo : walk.photos)
        for (const int target : photo.targets)
            if (target >= 0 && &walk.photos[size_t(target)] != &photo)
                lines << QStringLiteral("<line x1=\"") + x(photo) + QStringLiteral("\" y1=\"") +
                             y(photo) + QStringLiteral("\" x2=\"") +
                             x(walk.photos[size_t(target)]) + QStringLiteral("\" y2=\"") +
                             y(walk.photos[size_t(target)]) + QStringLiteral("\"/>");
    for (size_t n = 0; n < walk.photos.size(); ++n) {
        const PublishedPhoto &photo = walk.photos[n];
        const QString title = WebText::html(photo.title);
        lines << QStringLiteral("<a href=\"") + WebText::urlAttribute(photo.pageName()) +
                     QStringLiteral("\" aria-label=\"") + title + QLatin1Char('"') +
                     (int(n) == walk.start ? QStringLiteral(" class=\"start\"") : QString()) +
                     QStringLiteral("><title>") + title + QStringLiteral("</title><circle cx=\"") +
                     x(photo) + QStringLiteral("\" cy=\"") + y(photo) +
                     QStringLiteral("\" r=\"14\"/></a>");
    }
    lines << QStringLiteral("</svg>");
    return lines;
}

} // namespace

QString SiteIndexGenerator::generate(const PublishedWalk &walk) {
    const QString title = WebText::html(walk.title);
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"ru\">")
          << QStringLiteral("<head>") << QStringLiteral("<meta charset=\"utf-8\">")
          << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, "
                            "initial-scale=1\">")
          << QStringLiteral("<title>") + title + QStringLiteral("</title>")
          << QStringLiteral("<link rel=\"stylesheet\" href=\"") + SiteAssets::StyleName +
                 QStringLiteral("\">")
          << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<main class=\"index\">")
          << QStringLiteral("<h1>") + title + QStringLiteral("</h1>");
    if (!walk.photos.empty())
        lines << QStringLiteral("<p><a class=\"start\" href=\"") +
                     WebText::urlAttribute(walk.photos[size_t(walk.start)].pageName()) +
                     QStringLiteral("\">Начать прогулку</a></p>");
    lines << mapLines(walk);
    lines << QStringLiteral("<ul class=\"thumbs\">");
    for (const PublishedPhoto &photo : walk.photos) {
        const int width = photo.widths.empty() ? 0 : photo.widths.front();
        const QSize size = photo.uprightSize;
        const int height = WebImageEncoder::heightFor(size, width);
        const QString name = WebText::html(photo.title);
        lines << QStringLiteral("<li><a href=\"") + WebText::urlAttribute(photo.pageName()) +
                     QStringLiteral("\"><img src=\"") +
                     WebText::urlAttribute(photo.imageName(width)) + QStringLiteral("\" width=\"") +
                     QString::number(width) + QStringLiteral("\" height=\"") +
                     QString::number(height) +
                     QStringLiteral("\" alt=\"\" loading=\"lazy\"><span>") + name +
                     QStringLiteral("</span></a></li>");
    }
    lines << QStringLiteral("</ul>") << QStringLiteral("</main>") << QStringLiteral("</body>")
          << QStringLiteral("</html>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelorin
