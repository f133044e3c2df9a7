// SPDX-License-Identifier: GPL-3.0-or-later
#include "NearbyCaptureFinder.h"

#include "CaptureProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pelorin {

namespace {

constexpr int MostHalvings = 5;

double toRadians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

std::int64_t wrapped(std::int64_t column, std::int64_t count) {
    const std::int64_t rest = column % count;
    return rest < 0 ? rest + count : rest;
}

} // namespace

NearbyCaptureFinder::NearbyCaptureFinder(const std::vector<PhotoCapture> &captures, double reach,
                                         int most)
    : m_captures(captures)
    , m_reach(reach)
    , m_most(std::max(most, 1))
    , m_side(reach) {
    m_cosines.reserve(captures.size());
    for (const PhotoCapture &capture : captures)
        m_cosines.push_back(capture.hasPosition() ? CaptureProjection::cosine(*capture.latitude)
                                                  : 0);
    size_t crowd = fill();
    for (int halvings = 0; crowd > size_t(m_most) && halvings < MostHalvings; ++halvings) {
        m_side /= 2;
        crowd = fill();
    }
}

std::int64_t NearbyCaptureFinder::columnsIn(std::int64_t band) const {
    const double middle = std::clamp((double(band) + 0.5) * m_side / CaptureProjection::EarthRadius,
                                     -std::numbers::pi / 2, std::numbers::pi / 2);
    const double around = 2 * std::numbers::pi * CaptureProjection::EarthRadius * std::cos(middle);
    return std::max<std::int64_t>(1, std::int64_t(std::floor(around / m_side)));
}

std::int64_t NearbyCaptureFinder::columnIn(std::int64_t band, double longitude) const {
    const std::int64_t count = columnsIn(band);
    return std::clamp<std::int64_t>(
        std::int64_t(std::floor((longitude + 180) / 360 * double(count))), 0, count - 1);
}

NearbyCaptureFinder::Square NearbyCaptureFinder::squareOf(const PhotoCapture &capture) const {
    const std::int64_t band = std::int64_t(
        std::floor(CaptureProjection::EarthRadius * toRadians(*capture.latitude) / m_side));
    return {band, columnIn(band, *capture.longitude)};
}

std::int64_t NearbyCaptureFinder::key(std::int64_t band, std::int64_t column) {
    return band * 4294967296LL + column;
}

size_t NearbyCaptureFinder::fill() {
    m_squares.clear();
    std::vector<std::int64_t> keys;
    for (size_t n = 0; n < m_captures.size(); ++n) {
        if (!m_captures[n].hasPosition())
            continue;
        const Square square = squareOf(m_captures[n]);
        keys.push_back(key(square.band, square.column));
        m_squares[keys.back()].push_back(int(n));
    }
    if (keys.empty())
        return 0;
    std::vector<size_t> crowds;
    crowds.reserve(keys.size());
    for (const std::int64_t k : keys)
        crowds.push_back(m_squares[k].size());
    const auto middle = crowds.begin() + std::ptrdiff_t(crowds.size() / 2);
    std::nth_element(crowds.begin(), middle, crowds.end());
    return *middle;
}

std::vector<int> NearbyCaptureFinder::nearest(int photo) const {
    if (photo < 0 || size_t(photo) >= m_captures.size() || !m_captures[size_t(photo)].hasPosition())
        return {};
    const PhotoCapture &from = m_captures[size_t(photo)];
    const double fromCosine = m_cosines[size_t(photo)];
    std::vector<std::pair<double, int>> found;
    const auto visit = [&](std::int64_t band, std::int64_t column) {
        const auto square = m_squares.find(key(band, column));
        if (square == m_squares.end())
            return;
        for (const int other : square->second) {
            if (other == photo)
                continue;
            const QPointF gap = CaptureProjection::offset(
                from, fromCosine, m_captures[size_t(other)], m_cosines[size_t(other)]);
            const double d = std::sqrt(gap.x() * gap.x() + gap.y() * gap.y());
            if (d <= m_reach)
                found.emplace_back(d, other);
        }
    };
    const Square home = squareOf(from);
    for (std::int64_t ring = 0;; ++ring) {
        for (std::int64_t band = home.band - ring; band <= home.band + ring; ++band) {
            const std::int64_t count = columnsIn(band);
            const std::int64_t centre = columnIn(band, *from.longitude);
            if (std::abs(band - home.band) == ring) {
                // A new band: its squares within ring columns, each once where they wrap.
                if (2 * ring + 1 >= count) {
                    for (std::int64_t column = 0; column < count; ++column)
                        visit(band, column);
                } else {
                    for (std::int64_t step = -ring; step <= ring; ++step)
                        visit(band, wrapped(centre + step, count));
                }
            } else if (2 * ring - 1 < count) {
                // A band seen before: the one square further each way.
                visit(band, wrapped(centre - ring, count));
                if (2 * ring != count)
                    visit(band, wrapped(centre + ring, count));
            }
        }
        // Every square not visited yet lies more than ring sides away.
        const double covered = double(ring) * m_side;
        if (covered >= m_reach)
            break;
        if (found.size() >= size_t(m_most)) {
            const auto last = found.begin() + m_most - 1;
            std::nth_element(found.begin(), last, found.end());
            if (last->first <= covered)
                break;
        }
    }
    const auto kept = found.begin() + std::min<std::ptrdiff_t>(m_most, std::ssize(found));
    std::nth_element(found.begin(), kept, found.end());
    found.erase(kept, found.end());
    std::sort(found.begin(), found.end());
    std::vector<int> photos;
    photos.reserve(found.size());
    for (const auto &[distance, other] : found)
        photos.push_back(other);
    return photos;
}

} // namespace pelorin
