// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageGenerator.h"

#include "PageDataBlock.h"
#include "PageNames.h"
#include "TextFlag.h"

namespace pelorin {

namespace {

// Every address the page writes names a page, whatever extension LinkPage carries.
QString linkAddress(const QString &linkPage) {
    return pageBaseName(linkPage) + ".htm";
}

// The arrow links the host page's navigation panel shows. The digits are Webdings glyphs:
// "5" up, "3" left, "4" right, "6" down; forward shows the up arrow as well.
QString navigationLinks(const PhotoRecord &record, const WindowSettings &settings) {
    static const std::pair<Direction, QChar> arrows[] = {
        {Up, u'5'}, {Left, u'3'}, {Forward, u'5'}, {Right, u'4'}, {Down, u'6'},
    };
    QString links;
    for (const auto &[direction, glyph] : arrows) {
        if (!isOn(record.LinkOn[direction]))
            continue;
        const QString &page = record.LinkPage[direction];
        links += "<a id='" + pageBaseName(page) + "' target='" + settings.FrameName + "' href='" +
                 settings.LinkPathPrefix + linkAddress(page) + "' style='text-decoration: none'>" +
                 glyph + "</a>";
    }
    return links;
}

QStringList scriptBlock(const PhotoRecord &record, const WindowSettings &settings) {
    QStringList lines{
        QStringLiteral("<script language='JavaScript'>"),
        QStringLiteral("<!--"),
        QStringLiteral("try"),
        QStringLiteral("{"),
    };
    // Each assignment has its own try block, so a page opened outside its host page
    // skips the missing layer without a message.
    const auto guarded = [&lines](const QString &assignment) {
        lines << QStringLiteral("  try") << QStringLiteral("  {") << assignment
              << QStringLiteral("  }") << QStringLiteral("  catch (exception)")
              << QStringLiteral("  {};");
    };
    if (isOn(record.ShowComment))
        guarded("    top." + settings.CommentLayerId + ".innerHTML=\"" + record.PhotoComment +
                "\";");
    if (isOn(record.ShowNavPanel))
        guarded("  top." + settings.NavLayerId + ".innerHTML=\"" +
                navigationLinks(record, settings) + "\";");
    lines << QStringLiteral("}") << QStringLiteral("catch (exception)") << QStringLiteral("{};")
          << QStringLiteral("//-->") << QStringLiteral("</script>");
    return lines;
}

} // namespace

QStringList PageGenerator::GeneratePage(const QStringList &headTemplate,
                                        const QStringList &tailTemplate, const PhotoRecord &record,
                                        const WindowSettings &settings, QSize previewSize,
                                        const LinkAreas &areas) {
    const int imageWidth = previewSize.width() + 2;
    const int imageHeight = previewSize.height() + 2;
    const QString base = pageBaseName(record.PhotoFile);

    QStringList lines = headTemplate;
    lines << PageDataBlock::write(record, settings, imageWidth, imageHeight);
    lines << "<IMG SRC='" + record.PhotoFile + "' WIDTH='" + QString::number(imageWidth) +
                 "' HEIGHT='" + QString::number(imageHeight) + "' BORDER=0 ALT='' USEMAP='#" +
                 base + "_Map'>";
    lines << "<MAP NAME='" + base + "_Map'>";
    if (isOn(record.UseScript))
        lines << scriptBlock(record, settings);
    for (int d = 0; d < DirectionCount; ++d) {
        if (!isOn(record.LinkOn[d]))
            continue;
        const LinkAreaRect &area = areas[d];
        lines << "<AREA SHAPE='rect' ALT='" + record.LinkTitle[d] + "' COORDS='" +
                     QString::number(area.Left) + u',' + QString::number(area.Top) + u',' +
                     QString::number(area.Left + area.Width) + u',' +
                     QString::number(area.Top + area.Height) + "' HREF='" +
                     linkAddress(record.LinkPage[d]) + "'>";
    }
    lines << QStringLiteral("</MAP>");
    lines << tailTemplate;
    return lines;
}

} // namespace pelorin
