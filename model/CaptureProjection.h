// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoCapture.h"

#include <QPointF>
#include <optional>
#include <vector>

namespace pelorin {

// Where photos were taken, in metres on a flat map around the centre of those whose position
// is known: x to the east, y to the north. Flat is close enough over the few kilometres of a
// walk; a walk across the 180th meridian stays whole.
class CaptureProjection {
public:
    static constexpr double EarthRadius = 6371000; // metres
    // An angle in degrees to -180 (excluded) .. 180.
    static double wrap(double degrees);
    // Where to is from from, in metres east and north on a flat map around the middle of the
    // two (a degree of longitude taken as long as the mean of its lengths at the two
    // latitudes): as exact for a pair within a few kilometres at 60° N as at the equator, and
    // across the 180th meridian. Both must have a position.
    static QPointF offset(const PhotoCapture &from, const PhotoCapture &to);
    // The same with cosine(latitude) of each given, for measuring one photo against many.
    static QPointF offset(const PhotoCapture &from, double fromCosine, const PhotoCapture &to,
                          double toCosine);
    // The cosine of a latitude in degrees.
    static double cosine(double latitude);
    // By the order of captures; none for a photo without a position.
    static std::vector<std::optional<QPointF>> toMetres(const std::vector<PhotoCapture> &captures);
};

} // namespace pelorin
