// SPDX-License-Identifier: GPL-3.0-or-later
#include "SiteIndexGenerator.h"

#include "SiteAssets.h"
#include "SitePageGenerator.h"
#include "WebImageEncoder.h"
#include "WebText.h"

#include <QStringList>
#include <algorithm>
#include <climits>

namespace pelorin {

namespace {

// A photo's name on the start page: its title, else its file's name; a word too long for
// a thumbnail's column shortened in its middle.
QString thumbnailName(const PublishedPhoto &photo) {
    const QString title = WebText::shortened(photo.title, SitePageGenerator::TitleLength);
    return WebText::wordsShortened(title.isEmpty() ? photo.stem : title,
                                   SiteIndexGenerator::NameWordLength);
}

// The walk map as inline SVG at its own size, one map unit a CSS pixel, in a box that scrolls
// when the window is narrower: a line for every link, a mark for every photo, each mark a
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
    lines << QStringLiteral("<div class=\"mapbox\" id=\"map\">");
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
        const QString title = WebText::html(thumbnailName(photo));
        lines << QStringLiteral("<a href=\"") + WebText::urlAttribute(photo.pageName()) +
                     QStringLiteral("\" aria-label=\"") + title + QLatin1Char('"') +
                     (int(n) == walk.start ? QStringLiteral(" class=\"start\"") : QString()) +
                     QStringLiteral("><title>") + title + QStringLiteral("</title><circle cx=\"") +
                     x(photo) + QStringLiteral("\" cy=\"") + y(photo) + QStringLiteral("\" r=\"") +
                     QString::number(SiteIndexGenerator::MarkRadius) + QStringLiteral("\"/></a>");
    }
    lines << QStringLiteral("</svg>") << QStringLiteral("</div>");
    return lines;
}

} // namespace

QString SiteIndexGenerator::generate(const PublishedWalk &walk) {
    const QString title = WebText::html(walk.title);
    const QString image =
        walk.photos.empty() ? QString() : walk.photos[size_t(walk.start)].previewName();
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"ru\">")
          << QStringLiteral("<head>")
          << SiteAssets::headLines(walk.title,
                                   QStringLiteral("Фотопрогулка «") + walk.title +
                                       QStringLiteral("»: фотографий ") +
                                       QString::number(walk.photos.size()),
                                   image)
          << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<main class=\"index\">")
          << QStringLiteral("<h1>") + title + QStringLiteral("</h1>");
    if (!walk.photos.empty())
        lines << QStringLiteral("<p><a class=\"start\" href=\"") +
                     WebText::urlAttribute(walk.photos[size_t(walk.start)].pageName()) +
                     QStringLiteral("\">Начать прогулку</a></p>")
              << QStringLiteral("<p class=\"skip\"><a href=\"#map\">К карте прогулки</a></p>");
    // The thumbnails first: the map's marks come after them for the keyboard, as on the screen.
    lines << QStringLiteral("<ul class=\"thumbs\">");
    for (const PublishedPhoto &photo : walk.photos) {
        const int width = photo.widths.empty() ? 0 : photo.widths.front();
        const QSize size = photo.uprightSize;
        const int height = WebImageEncoder::heightFor(size, width);
        const QString name = WebText::html(thumbnailName(photo));
        lines << QStringLiteral("<li><a href=\"") + WebText::urlAttribute(photo.pageName()) +
                     QStringLiteral("\"><img src=\"") +
                     WebText::urlAttribute(photo.imageName(width)) + QStringLiteral("\" width=\"") +
                     QString::number(width) + QStringLiteral("\" height=\"") +
                     QString::number(height) +
                     QStringLiteral("\" alt=\"\" loading=\"lazy\"><span>") + name +
                     QStringLiteral("</span></a></li>");
    }
    lines << QStringLiteral("</ul>");
    lines << mapLines(walk);
    lines << QStringLiteral("</main>") << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelorin
