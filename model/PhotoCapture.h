// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace pelorin {

// When, where and which way one photo was taken, as far as it is known.
struct PhotoCapture {
    // Seconds since 1970 in UTC; the camera's clock time read as UTC when it recorded no
    // offset, which keeps the photos of one camera in order.
    std::optional<double> time;
    std::optional<double> latitude;  // degrees, north positive
    std::optional<double> longitude; // degrees, east positive
    std::optional<double> altitude;  // metres above sea level
    std::optional<double> heading;   // degrees clockwise from north, 0 to below 360

    // A camera without a fix writes 0° N 0° E: the sea off West Africa, where no walk is.
    bool hasPosition() const {
        return latitude && longitude && (*latitude != 0 || *longitude != 0);
    }

    bool operator==(const PhotoCapture &) const = default;
};

} // namespace pelorin
