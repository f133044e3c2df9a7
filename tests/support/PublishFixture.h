// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestPhotos.h"
#include "Direction.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QDir>
#include <QStringList>

namespace pelorin::test {

// The page of photo in folder with links "direction-index target-photo-file [title]", its
// comment and its stretch flags, as the window saves it.
inline void writeWalkPage(const QString &folder, const QString &photo, const QStringList &links,
                          const QString &comment = {}, bool stretchV = false,
                          bool stretchH = false) {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoFile = photo;
    record.PhotoComment = comment;
    record.StretchV = stretchV ? QStringLiteral("1") : QStringLiteral("0");
    record.StretchH = stretchH ? QStringLiteral("1") : QStringLiteral("0");
    for (const QString &link : links) {
        const int space = int(link.indexOf(QLatin1Char(' ')));
        const int d = link.left(space).toInt();
        QString target = link.mid(space + 1);
        const int bar = int(target.indexOf(QLatin1Char('|')));
        if (bar >= 0) {
            record.LinkTitle[size_t(d)] = target.mid(bar + 1);
            target = target.left(bar);
        }
        record.LinkOn[size_t(d)] = QStringLiteral("1");
        record.LinkPage[size_t(d)] = pageFileName(target);
        record.LinkPhoto[size_t(d)] = QStringLiteral("0");
    }
    PageTextFile::writeLines(QDir(folder).filePath(pageFileName(photo)),
                             PageDataBlock::write(record, WindowSettings(), 1, 1));
}

// A small walk with names that need escaping, photos of both orientations and one wider
// than the widest web picture:
//   a: 2400x1800, Right -> b, Forward -> c, Down -> "д 'e\" #1,2%.jpg"
//   b: 1200x1600 stored 1600x1200 with EXIF orientation 6, Left -> a, Down -> "д ..."
//   c: 900x600, Down -> a (stretched vertically: one area over the picture's height)
//   "д 'e\" #1,2%": 800x600, Up -> a, Right -> b
inline const QString OddName = QStringLiteral("д 'e\" #1,2%.jpg");

inline void writeSmallWalk(const QString &folder) {
    writeQuarteredPhoto(folder, QStringLiteral("a.jpg"), QSize(2400, 1800), {});
    writeQuarteredPhoto(folder, QStringLiteral("b.jpg"), QSize(1600, 1200), exifSegment(6));
    writeQuarteredPhoto(folder, QStringLiteral("c.jpg"), QSize(900, 600), {});
    writeQuarteredPhoto(folder, OddName, QSize(800, 600), {});
    writeWalkPage(
        folder, QStringLiteral("a.jpg"),
        {QStringLiteral("5 b.jpg"), QStringLiteral("4 c.jpg"), QStringLiteral("7 ") + OddName},
        QStringLiteral("Площадь & фонтан"));
    writeWalkPage(folder, QStringLiteral("b.jpg"),
                  {QStringLiteral("3 a.jpg"), QStringLiteral("7 ") + OddName});
    writeWalkPage(folder, QStringLiteral("c.jpg"), {QStringLiteral("7 a.jpg")}, {}, true);
    writeWalkPage(folder, OddName, {QStringLiteral("1 a.jpg"), QStringLiteral("5 b.jpg")},
                  QStringLiteral("Двор <у> \"моста\""));
}

// A walk of count photos of 640x480 on a grid eight wide, g00.jpg, g01.jpg, ..., each
// linked to its neighbours: Right and Left along a row, Forward and Down between rows.
inline void writeGridWalk(const QString &folder, int count) {
    const auto name = [](int n) {
        return QStringLiteral("g%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
    };
    for (int n = 0; n < count; ++n) {
        writeQuarteredPhoto(folder, name(n), QSize(640, 480), {});
        QStringList links;
        if (n % 8 < 7 && n + 1 < count)
            links << QStringLiteral("5 ") + name(n + 1);
        if (n % 8 > 0)
            links << QStringLiteral("3 ") + name(n - 1);
        if (n + 8 < count)
            links << QStringLiteral("4 ") + name(n + 8);
        if (n >= 8)
            links << QStringLiteral("7 ") + name(n - 8);
        writeWalkPage(folder, name(n), links);
    }
}

} // namespace pelorin::test
