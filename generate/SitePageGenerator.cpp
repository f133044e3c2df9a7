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

// The marks of the directions, as the link areas show them.
const QString DirectionMarks[DirectionCount] = {
    QStringLiteral("\u2196"), QStringLiteral("\u2191"), QStringLiteral("\u2197"),
    QStringLiteral("\u2190"), QStringLiteral("\u21E7"), QStringLiteral("\u2192"),
    QStringLiteral("\u2199"), QStringLiteral("\u2193"), QStringLiteral("\u2198")};

// A button of the bar, shown by the script where it works: a drawn sign, its name for
// screen readers and as a tooltip.
QString barButton(const QString &role, const QString &name, const QString &path) {
    return QStringLiteral("<button type=\"button\" class=\"") + role +
           QStringLiteral("\" hidden aria-label=\"") + name + QStringLiteral("\" title=\"") + name +
           QStringLiteral("\"><svg viewBox=\"0 0 24 24\" aria-hidden=\"true\"><path d=\"") + path +
           QStringLiteral("\"/></svg></button>");
}

QString position(const PublishedWalk &walk, int photo) {
    return QStringLiteral("Фото %1 из %2").arg(photo + 1).arg(walk.photos.size());
}

} // namespace

QString SitePageGenerator::sourceSet(const PublishedPhoto &photo) {
    QStringList candidates;
    for (const int width : photo.widths)
        candidates << WebText::url(photo.imageName(width)) + QLatin1Char(' ') +
                          QString::number(width) + QLatin1Char('w');
    return candidates.join(QStringLiteral(", "));
}

QString SitePageGenerator::shownTitle(const PublishedWalk &walk, int photo) {
    const QString title = WebText::shortened(walk.photos[size_t(photo)].title, TitleLength);
    return title.isEmpty() ? position(walk, photo) : title;
}

QString SitePageGenerator::linkName(const PublishedWalk &walk, int photo, int direction) {
    const PublishedPhoto &from = walk.photos[size_t(photo)];
    QString title = WebText::shortened(from.record.LinkTitle[size_t(direction)], TitleLength);
    if (title.isEmpty())
        title = directionTitle(direction);
    return title + QStringLiteral(": ") + shownTitle(walk, from.targets[size_t(direction)]);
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
    QString marks;
    QStringList ways;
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
        marks += DirectionMarks[d];
        ways << directionTitle(d).toLower();
    }

    const QString title = shownTitle(walk, photo);
    const QString comment = p.record.PhotoComment.trimmed();
    const QString description = comment.isEmpty()
                                    ? position(walk, photo) + QStringLiteral(" прогулки «") +
                                          walk.title + QStringLiteral("»")
                                    : WebText::shortened(comment, DescriptionLength);
    QStringList lines;
    lines << QStringLiteral("<!DOCTYPE html>") << QStringLiteral("<html lang=\"ru\">")
          << QStringLiteral("<head>")
          << SiteAssets::headLines(
                 walk.title.isEmpty() ? title : title + QStringLiteral(" — ") + walk.title,
                 description, p.previewName())
          << QStringLiteral("</head>") << QStringLiteral("<body class=\"walk\">");
    // The bar over the photo: the way back and the controls of full screen and sharing are
    // the script's, and hidden without it.
    lines << QStringLiteral("<header class=\"bar\">")
          << barButton(QStringLiteral("back"), QStringLiteral("Назад"),
                       QStringLiteral("M10 5 4 11l6 6M4 11h10a6 6 0 0 1 6 6v2"))
          << QStringLiteral("<a class=\"home\" href=\"index.html\">") + WebText::html(walk.title) +
                 QStringLiteral("</a>")
          << QStringLiteral("<p class=\"where\"><span class=\"sr\">Фото </span>") +
                 QString::number(photo + 1) +
                 QStringLiteral("<span aria-hidden=\"true\"> / </span><span class=\"sr\"> из "
                                "</span>") +
                 QString::number(walk.photos.size()) +
                 (ways.isEmpty()
                      ? QString()
                      : QStringLiteral(" <span class=\"ways\" aria-hidden=\"true\">") + marks +
                            QStringLiteral("</span><span class=\"sr\">, переходы: ") +
                            ways.join(QStringLiteral(", ")) + QStringLiteral("</span>")) +
                 QStringLiteral("</p>")
          << barButton(QStringLiteral("full"), QStringLiteral("Во весь экран"),
                       QStringLiteral("M4 9V4h5M15 4h5v5M20 15v5h-5M9 20H4v-5"))
          << barButton(QStringLiteral("share"), QStringLiteral("Поделиться"),
                       QStringLiteral("M12 15V3M7 8l5-5 5 5M5 13v7h14v-7"))
          << QStringLiteral("</header>") << QStringLiteral("<main>");
    // The picture as large as the window holds it whole: as wide as the window, or narrower
    // so that it fits the window's height. Where the window is taller than the picture needs,
    // room for the bar above it and the comment comes right under it.
    lines << QStringLiteral("<div class=\"stage\" style=\"--ratio:") + number(aspect) +
                 QStringLiteral("\">")
          << QStringLiteral("<div class=\"photo\">")
          << QStringLiteral("<img src=\"") + WebText::urlAttribute(p.imageName(largest)) +
                 QStringLiteral("\" srcset=\"") + WebText::html(sourceSet(p)) +
                 QStringLiteral("\" sizes=\"(max-aspect-ratio: ") + QString::number(size.width()) +
                 QLatin1Char('/') + QString::number(size.height()) +
                 QStringLiteral(") 100vw, calc(100vh * ") + number(aspect) +
                 QStringLiteral(")\" width=\"") + QString::number(largest) +
                 QStringLiteral("\" height=\"") + QString::number(largestHeight) +
                 QStringLiteral("\" alt=\"") + WebText::html(title) +
                 QStringLiteral("\" fetchpriority=\"high\">");
    lines << links;
    lines << QStringLiteral("</div>") << QStringLiteral("</div>")
          << QStringLiteral("<div class=\"about\">");
    // The heading is the comment's beginning when the photo has no other title: then only
    // screen readers get it, ahead of the whole comment.
    const bool titleFromComment =
        !comment.isEmpty() && WebText::shortened(comment, TitleLength) == title;
    lines << (titleFromComment ? QStringLiteral("<h1 class=\"sr\">") : QStringLiteral("<h1>")) +
                 WebText::html(title) + QStringLiteral("</h1>");
    if (!comment.isEmpty())
        lines << QStringLiteral("<p class=\"comment\">") + WebText::html(p.record.PhotoComment) +
                     QStringLiteral("</p>");
    if (small) {
        lines << QStringLiteral("<nav class=\"buttons\" aria-label=\"Переходы\">");
        lines << buttons;
        lines << QStringLiteral("</nav>");
    }
    lines << QStringLiteral("<p class=\"keys\" hidden><label><input type=\"checkbox\" checked> "
                            "Переходы клавишами 1–9</label></p>")
          << QStringLiteral("</div>") << QStringLiteral("<p class=\"status\" role=\"status\"></p>")
          << QStringLiteral("</main>")
          << QStringLiteral("<script src=\"") + SiteAssets::ScriptName +
                 QStringLiteral("\"></script>")
          << QStringLiteral("</body>") << QStringLiteral("</html>");
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace pelorin
