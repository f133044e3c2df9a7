// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"
#include "LinkSuggestion.h"
#include "PhotoCapture.h"
#include "PhotoTable.h"

#include <QPointF>
#include <QStringList>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace pelorin::test {

// A photo of a walk made up for a test: metres east and north of a fixed point.
struct Shot {
    QString name; // the file is name + ".jpg" when it has no extension
    std::optional<double> time;
    std::optional<QPointF> at;
    std::optional<double> heading;
    std::optional<double> altitude;
};

// A walk in a line of text, one photo after another separated by ";": the name, then
// tN (seconds), pX,Y (metres east, north), hN (degrees) and zN (metres up), each optional.
// "a t0 p0,0 h0; b p0,5 h90".
inline std::vector<Shot> parseWalk(const QString &text) {
    std::vector<Shot> shots;
    for (const QString &part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList tokens = part.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        Shot shot{tokens.at(0), {}, {}, {}, {}};
        for (const QString &token : tokens.mid(1)) {
            const QString value = token.mid(1);
            switch (token.at(0).toLatin1()) {
            case 't':
                shot.time = value.toDouble();
                break;
            case 'p':
                shot.at = QPointF(value.section(QLatin1Char(','), 0, 0).toDouble(),
                                  value.section(QLatin1Char(','), 1, 1).toDouble());
                break;
            case 'h':
                shot.heading = value.toDouble();
                break;
            case 'z':
                shot.altitude = value.toDouble();
                break;
            default:
                qFatal("unknown token %s", qPrintable(token));
            }
        }
        shots.push_back(shot);
    }
    return shots;
}

// Latitude and longitude of a point given in metres from a spot in Moscow.
inline constexpr double OriginLatitude = 55.75, OriginLongitude = 37.62;

// Metres are measured from originLatitude, originLongitude; longitudes beyond the 180th
// meridian wrap round.
inline PhotoCapture captureOf(const Shot &shot, double originLatitude = OriginLatitude,
                              double originLongitude = OriginLongitude) {
    constexpr double radius = 6371000, degree = 180 / std::numbers::pi;
    PhotoCapture capture;
    capture.time = shot.time;
    if (shot.at) {
        capture.latitude = originLatitude + shot.at->y() / radius * degree;
        const double longitude =
            originLongitude + shot.at->x() / (radius * std::cos(originLatitude / degree)) * degree;
        capture.longitude = longitude > 180     ? longitude - 360
                            : longitude <= -180 ? longitude + 360
                                                : longitude;
        capture.altitude = shot.altitude;
    }
    if (shot.heading)
        capture.heading = std::fmod(*shot.heading + 360, 360.0);
    return capture;
}

// The table of the shots, in the order given, and their captures.
struct Walk {
    PhotoTable table;
    std::vector<PhotoCapture> captures;
};

inline Walk walkOf(const std::vector<Shot> &shots, double originLatitude = OriginLatitude,
                   double originLongitude = OriginLongitude) {
    Walk walk;
    for (const Shot &shot : shots) {
        walk.table.AddBlankRecord();
        walk.table.at(walk.table.count() - 1).PhotoFile =
            shot.name.contains(QLatin1Char('.')) ? shot.name : shot.name + QStringLiteral(".jpg");
        walk.captures.push_back(captureOf(shot, originLatitude, originLongitude));
    }
    return walk;
}

// "a forward b": a suggestion without its confidence, by the photos' names.
inline QStringList describe(const PhotoTable &table,
                            const std::vector<LinkSuggestion> &suggestions) {
    QStringList lines;
    const auto name = [&table](int photo) {
        return table.at(photo).PhotoFile.section(QLatin1Char('.'), 0, 0);
    };
    for (const LinkSuggestion &s : suggestions)
        lines << name(s.photo) + u' ' + directionWord(s.direction) + u' ' + name(s.target);
    return lines;
}

} // namespace pelorin::test
