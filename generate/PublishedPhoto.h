// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"
#include "PhotoRecord.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <vector>

namespace pelorin {

// One photo of a published walk: what its page, its pictures and the index show of it.
struct PublishedPhoto {
    QString photoFile; // in the walk's folder
    QString stem;      // its files' name in the site, unique within it
    QString title;     // given by a link to it or by its comment; empty when neither gives one
    PhotoRecord record;
    // The published photo each direction leads to, -1 for none.
    std::array<int, DirectionCount> targets{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    QSize uprightSize;
    std::vector<int> widths; // of its pictures, narrowest first
    QPoint mapCell;

    QString pageName() const { return stem + QStringLiteral(".html"); }
    QString imageName(int width) const { return imageName(stem, width); }
    // The picture a link pasted in a messenger shows: 1280 pixels wide, or the widest below.
    QString previewName() const {
        int chosen = widths.empty() ? 0 : widths.front();
        for (const int width : widths)
            if (width <= 1280)
                chosen = width;
        return imageName(chosen);
    }
    static QString imageName(const QString &stem, int width) {
        return QStringLiteral("images/") + stem + QLatin1Char('-') + QString::number(width) +
               QStringLiteral(".jpg");
    }
};

// A walk as it is published: its photos, in the folder's order, and where it starts.
struct PublishedWalk {
    QString title;
    int start = 0;
    std::vector<PublishedPhoto> photos;
};

} // namespace pelorin
