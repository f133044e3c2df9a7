// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptureProjection.h"

#include <cmath>
#include <numbers>

namespace pelorin {

namespace {

double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

double CaptureProjection::wrap(double degrees) {
    if (degrees > -180 && degrees <= 180)
        return degrees; // as good as always, and far cheaper than fmod
    double angle = std::fmod(degrees, 360.0);
    if (angle > 180)
        angle -= 360;
    else if (angle <= -180)
        angle += 360;
    return angle;
}

double CaptureProjection::cosine(double latitude) {
    return std::cos(toRadians(latitude));
}

QPointF CaptureProjection::offset(const PhotoCapture &from, const PhotoCapture &to) {
    return offset(from, cosine(*from.latitude), to, cosine(*to.latitude));
}

QPointF CaptureProjection::offset(const PhotoCapture &from, double fromCosine,
                                  const PhotoCapture &to, double toCosine) {
    return {EarthRadius * ((fromCosine + toCosine) / 2) *
                toRadians(wrap(*to.longitude - *from.longitude)),
            EarthRadius * toRadians(*to.latitude - *from.latitude)};
}

std::vector<std::optional<QPointF>>
CaptureProjection::toMetres(const std::vector<PhotoCapture> &captures) {
    std::vector<std::optional<QPointF>> metres(captures.size());
    double latitudeSum = 0, longitudeShiftSum = 0;
    int count = 0;
    std::optional<double> referenceLongitude;
    for (const PhotoCapture &capture : captures) {
        if (!capture.hasPosition())
            continue;
        if (!referenceLongitude)
            referenceLongitude = *capture.longitude;
        latitudeSum += *capture.latitude;
        longitudeShiftSum += wrap(*capture.longitude - *referenceLongitude);
        ++count;
    }
    if (count == 0)
        return metres;
    const double centreLatitude = latitudeSum / count;
    const double centreLongitude = *referenceLongitude + longitudeShiftSum / count;
    const double eastScale = EarthRadius * std::cos(toRadians(centreLatitude));
    for (size_t n = 0; n < captures.size(); ++n) {
        const PhotoCapture &capture = captures[n];
        if (capture.hasPosition())
            metres[n] = QPointF(eastScale * toRadians(wrap(*capture.longitude - centreLongitude)),
                                EarthRadius * toRadians(*capture.latitude - centreLatitude));
    }
    return metres;
}

} // namespace pelorin
