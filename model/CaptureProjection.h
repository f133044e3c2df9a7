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
    // An angle in degrees to -180 (excluded) .. 180.
    static double wrap(double degrees);
    // By the order of captures; none for a photo without a position.
    static std::vector<std::optional<QPointF>> toMetres(const std::vector<PhotoCapture> &captures);
};

} // namespace pelorin
