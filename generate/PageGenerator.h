// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkAreaRect.h"
#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QSize>
#include <QStringList>

namespace pelorin {

// The text of one photo's page: head template, data block, image, map, optional script,
// areas, tail template.
class PageGenerator {
public:
    // previewSize is the displayed preview size of the photo (its pixel size less 4 each
    // way); areas are the photo's link areas laid out for that size.
    static QStringList GeneratePage(const QStringList &headTemplate,
                                    const QStringList &tailTemplate, const PhotoRecord &record,
                                    const WindowSettings &settings, QSize previewSize,
                                    const LinkAreas &areas);
};

} // namespace pelorin
