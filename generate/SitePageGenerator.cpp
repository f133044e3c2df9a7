// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePageGenerator.h"

#include "LinkAreaLayout.h"
#include "SiteAssets.h"
#include "WebImageEncoder.h"
#include "WebText.h"

#include <QStringList>
#include <algorithm>

namespace pelorin {

namespace {

QString share(int part, int whole) {
    return QString::number(whole > 0 ? 100.0 * part / whole : 0.0, 'f', 3) + QLatin1Char('%');
}

QString number(double value) {
    return QString::number(value, 'f', 4);
}

} // namespace

QString SitePageGenerator::sourceSet(const PublishedPhoto &photo) {
    QStringList candidates;
    for (const int width : photo.widths)
        candidates << WebText::url(photo.imageName(width)) + QLatin1Char(' ') +
                          QString::number(width) + QLatin1Char('w');
    return candidates.join(QStringLiteral(", "));
}

QString SitePageGenerator::linkName(const PublishedWalk &walk, int photo, int direction) {
    const PublishedPhoto &from = walk.photos[size_t(photo)];
    QString title = from.record.LinkTitle[size_t(direction)];
    if (title.trimmed().isEmpty())
        title = directionTitle(direction);
    const int target = from.targets[size_t(direction)];
    return title + QStringLiteral(": ") + walk.photos[size_t(target)].title;
}

QString SitePageGenerator::generate(const PublishedWalk &walk, int photo) {
    const PublishedPhoto &p = walk.photos[size_t(photo)];
    const QSize size = p.uprightSize;
    const double aspect = size.height() > 0 ? double(size.width()) / size.height() : 1.0;
    const int largest = p.widths.empty() ? size.width() : p.widths.back();
    const int largestHeight = WebImageEncoder::heightFor(size, largest);

    // The editor's link areas over the photo as the editor shows it (its size less the
    // frame's bevel), then as shares of the picture.
    const LinkAreas areas = recordLinkAreas(p.record, pagePictureSize(size));
    // Built by concatenation: names of the user's files, percent-encoded, hold "%2C" and
    // the like, which QString::arg would take for its own place markers.
    QStringList links;
    QStringList buttons;
    bool small = false;
    for (int d = 0; d < DirectionCount; ++d) {
        const LinkAreaRect &area = areas[size_t(d)];
        if (!area.Visible || p.targets[size_t(d)] < 0)
            continue;
        const PublishedPhoto &target = walk.photos[size_t(p.targets[size_t(d)])];
        // On a phone held upright the picture takes the window's width.
        const double scale = double(PhoneWidth) / std::max(1, size.width());
        if (area.Width * scale < MinimumTarget || area.Height * scale < MinimumTarget)
            small = true;
        const QString href = WebText::urlAttribute(target.pageName());
        const QString name = WebText::html(linkName(walk, photo, d));
        QString prefetch;
        if (d == Forward)
            prefetch = QStringLiteral(" data-srcset=\"") + WebText::html(sourceSet(target)) +
                       QLatin1Char('"');
        links << QStringLiteral("<a class=\"area\" href=\"") + href +
                     QStringLiteral("\" data-dir=\"") + QString::number(d) +
                     QStringLiteral("\" aria-label=\"") + name + QStringLiteral("\" title=\"") +
                     name + QStringLiteral("\" style=\"left:") + share(area.Left, size.width()) +
                     QStringLiteral(";top:") + share(area.Top, size.height()) +
                     QStringLiteral(";width:") + share(area.Width, size.width()) +
                     QStringLiteral(";height:") + share(area.Height, size.height()) +
                     QLatin1Char('"') + prefetch + QStringLiteral("></a>");
        buttons << QStringLiteral("<a href=\"") + href + QStringLiteral("\">") + name +
                       QStringLiteral("</a>");
    }

    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"ru\">")
          << QStringLiteral("<head>") << QStringLiteral("<meta charset=\"utf-8\">")
          << QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, "
                            "initial-scale=1\">")
          << QStringLiteral("<title>") + WebText::html(p.title) + QStringLiteral("</title>")
          << QStringLiteral("<link rel=\"stylesheet\" href=\"") + SiteAssets::StyleName +
                 QStringLiteral("\">")
          << QStringLiteral("</head>") << QStringLiteral("<body>")
          << QStringLiteral("<header class=\"bar\"><a href=\"index.html\">") +
                 WebText::html(walk.title) + QStringLiteral("</a></header>")
          << QStringLiteral("<main>");
    // The picture is as wide as the window, or narrower so that it fits the window's height.
    const QString fitWidth = QStringLiteral("calc((100vh - ") + QString::number(ChromeHeight) +
                             QStringLiteral("px) * ") + number(aspect) + QLatin1Char(')');
    lines << QStringLiteral("<div class=\"photo\" style=\"width:min(100%, ") + fitWidth +
                 QStringLiteral(")\">")
          << QStringLiteral("<img src=\"") + WebText::urlAttribute(p.imageName(largest)) +
                 QStringLiteral("\" srcset=\"") + WebText::html(sourceSet(p)) +
                 QStringLiteral("\" sizes=\"(max-aspect-ratio: ") + QString::number(size.width()) +
                 QLatin1Char('/') + QString::number(size.height()) + QStringLiteral(") 100vw, ") +
                 fitWidth + QStringLiteral("\" width=\"") + QString::number(largest) +
                 QStringLiteral("\" height=\"") + QString::number(largestHeight) +
                 QStringLiteral("\" alt=\"") + WebText::html(p.title) + QStringLiteral("\">");
    lines << links;
    lines << QStringLiteral("</div>");
    if (!p.record.PhotoComment.trimmed().isEmpty())
        lines << QStringLiteral("<p class=\"comment\">") + WebText::html(p.record.PhotoComment) +
                     QStringLiteral("</p>");
    if (small) {
        lines << QStringLiteral("<nav class=\"buttons\" aria-label=\"Переходы\">");
        lines << buttons;
        lines << QStringLiteral("</nav>");
    }
    lines << QStringLiteral("</main>")
          << QStringLiteral("<script src=\"") + SiteAssets::ScriptName +
                 QStringLiteral("\"></script>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelorin
