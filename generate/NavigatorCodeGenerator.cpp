// SPDX-License-Identifier: GPL-3.0-or-later
#include "NavigatorCodeGenerator.h"

namespace pelorin {

QStringList NavigatorCodeGenerator::GenerateNavigatorCode(const WindowSettings &settings,
                                                          QSize previewSize) {
    // The frame is as large as the page image, which is the preview plus its border.
    const QString width = QString::number(previewSize.width() + 2);
    const QString height = QString::number(previewSize.height() + 2);
    const QString centredCell = "\t\t<td align='center' width='" + width + "'>";

    return {
        // The frame row is preceded by an empty row.
        "<table border='1' cellspacing='0' width='100%' height='1' cellpadding='0'>",
        "       <tr>",
        "               <td align='center' width='" + width + "'>",
        "\t\t\t&nbsp;",
        "\t\t</td>",
        "\t\t<td>",
        "\t\t\t&nbsp;",
        "\t\t</td>",
        "\t</tr>",
        // The frame the pages open in, and the comment layer their script fills.
        "\t<tr>",
        centredCell,
        "\t\t\t<div>",
        "\t\t\t\t<iframe name='" + settings.FrameName + "' src='" + FrameStartPage + "' height='" +
            height + "' width='" + width +
            "' scrolling='no' align='middle'>Ваш обозреватель не поддерживает встроенные "
            "рамки или он не настроен на их отображение.",
        "\t\t\t\t</iframe>",
        "\t\t\t</div>",
        "\t\t</td>",
        "\t\t<td>",
        "\t\t\t<div>",
        "\t\t\t\t<font face='Arial Unicode MS'>",
        "\t\t\t\t\t<div id='" + settings.CommentLayerId + "' >",
        "\t\t\t\t\t\tКомментарий",
        "\t\t\t\t\t</div>",
        "\t\t\t\t</font>",
        "\t\t\t</div>",
        "\t\t</td>",
        "\t</tr>",
        // The navigation panel; its placeholder "354" is the Webdings arrows left, up and
        // right.
        "\t<tr>",
        centredCell,
        "\t\t\t<div>",
        "\t\t\t\t<font face='Webdings' size='5'>",
        "\t\t\t\t\t<div id='" + settings.NavLayerId + "'>",
        "\t\t\t\t\t\t<div>",
        "\t\t\t\t\t\t\t354",
        "\t\t\t\t\t\t</div>",
        "\t\t\t\t\t</div>",
        "\t\t\t\t</font>",
        "\t\t\t</div>",
        "\t\t</td>",
        "\t\t<td>",
        "\t\t\t&nbsp;",
        "\t\t</td>",
        "\t</tr>",
        "</table>",
    };
}

} // namespace pelorin
