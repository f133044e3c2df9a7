// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoCapture.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pelorin {

// The photos taken near a photo, fast however many stand in one spot. The earth is cut into
// bands of latitude and each band into squares of longitude about as wide as they are high
// (fewer at high latitudes, wrapping round at the 180th meridian), so no map projection of
// the whole folder distorts distances. The squares start as wide as the reach and are halved
// (down to a thirty-second of it) while the square of the middle photo holds more than the
// most asked for: a crowd in one spot makes them small, a few shots from one place among a
// long walk do not. A search goes ring by ring round the photo's square and stops as soon
// as no farther square can hold a nearer photo.
// Distances are CaptureProjection::offset's.
class NearbyCaptureFinder {
public:
    // captures[n] is photo n; those without a position are never found.
    NearbyCaptureFinder(const std::vector<PhotoCapture> &captures, double reach, int most);

    // Up to most photos other than photo, with a position, within reach metres of it,
    // nearest first (the lower number first at equal distance). None when photo has no
    // position.
    std::vector<int> nearest(int photo) const;

private:
    struct Square {
        std::int64_t band, column;
    };
    Square squareOf(const PhotoCapture &capture) const;
    std::int64_t columnsIn(std::int64_t band) const;
    std::int64_t columnIn(std::int64_t band, double longitude) const;
    static std::int64_t key(std::int64_t band, std::int64_t column);
    // Fills the squares at the current side; how many photos the square of the middle photo
    // holds.
    size_t fill();

    std::vector<PhotoCapture> m_captures;
    std::vector<double> m_cosines; // of their latitudes
    double m_reach;
    int m_most;
    double m_side; // metres north to south of a square
    std::unordered_map<std::int64_t, std::vector<int>> m_squares;
};

} // namespace pelorin
