// SPDX-License-Identifier: GPL-3.0-or-later
#include "NearbyCaptureFinder.h"
#include "CaptureProjection.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

using namespace pelorin;

namespace {

constexpr double Reach = 20;

// count photos scattered evenly over a disc of radius metres around latitude, longitude;
// longitudes past the 180th meridian wrap round.
void scatter(std::vector<PhotoCapture> &captures, int count, double latitude, double longitude,
             double radius, unsigned seed) {
    std::mt19937 random(seed);
    constexpr double degree = 180 / std::numbers::pi;
    for (int n = 0; n < count; ++n) {
        const double r = radius * std::sqrt(double(random()) / 4294967296.0);
        const double angle = 2 * std::numbers::pi * double(random()) / 4294967296.0;
        PhotoCapture capture;
        capture.latitude = latitude + r * std::cos(angle) / CaptureProjection::EarthRadius * degree;
        double east =
            longitude + r * std::sin(angle) /
                            (CaptureProjection::EarthRadius * std::cos(latitude / degree)) * degree;
        capture.longitude = east > 180 ? east - 360 : east <= -180 ? east + 360 : east;
        captures.push_back(capture);
    }
}

// Every photo measured against every other: the most nearest within reach, nearest first,
// the lower number first at equal distance.
std::vector<int> everyPair(const std::vector<PhotoCapture> &captures, int photo, int most) {
    std::vector<std::pair<double, int>> within;
    for (size_t n = 0; n < captures.size(); ++n) {
        if (int(n) == photo || !captures[n].hasPosition())
            continue;
        const QPointF gap = CaptureProjection::offset(captures[size_t(photo)], captures[n]);
        const double d = std::hypot(gap.x(), gap.y());
        if (d <= Reach)
            within.emplace_back(d, int(n));
    }
    std::sort(within.begin(), within.end());
    std::vector<int> photos;
    for (size_t n = 0; n < within.size() && n < size_t(most); ++n)
        photos.push_back(within[n].second);
    return photos;
}

} // namespace

class NearbyCaptureFinderTest : public QObject {
    Q_OBJECT
private slots:
    void asEveryPair_data();
    void asEveryPair();
    void withoutPosition();
};

void NearbyCaptureFinderTest::asEveryPair_data() {
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("crowded"); // some photos have more than most within reach
    QTest::newRow("a crowd in one spot") << "crowd" << 16 << true;
    QTest::newRow("a walk with a crowd") << "walk crowd" << 16 << true;
    QTest::newRow("a walk, fewer within reach than asked") << "walk" << 64 << false;
    QTest::newRow("across the 180th meridian") << "meridian" << 8 << true;
    QTest::newRow("at the pole") << "pole" << 8 << true;
}

void NearbyCaptureFinderTest::asEveryPair() {
    QFETCH(QString, place);
    QFETCH(int, most);
    QFETCH(bool, crowded);
    std::vector<PhotoCapture> captures;
    if (place.contains(QLatin1String("crowd")))
        scatter(captures, 1500, 55.75, 37.62, 7.5, 1);
    if (place.contains(QLatin1String("walk"))) {
        // 300 photos 4 m apart eastwards, a little off the crowd.
        for (int n = 0; n < 300; ++n) {
            PhotoCapture capture;
            capture.latitude = 55.7502;
            capture.longitude = 37.62 + n * 4 / 62700.0;
            captures.push_back(capture);
        }
    }
    if (place == QLatin1String("meridian"))
        scatter(captures, 400, 60, 179.99995, 40, 2);
    if (place == QLatin1String("pole"))
        scatter(captures, 300, 89.9997, 0, 20, 3);
    const NearbyCaptureFinder finder(captures, Reach, most);
    int full = 0; // photos with as many near as asked
    for (int n = 0; n < int(captures.size()); ++n) {
        const std::vector<int> found = finder.nearest(n);
        full += found.size() == size_t(most);
        QVERIFY2(found == everyPair(captures, n, most), qPrintable(QString::number(n)));
    }
    QCOMPARE(full > 0, crowded);
}

void NearbyCaptureFinderTest::withoutPosition() {
    std::vector<PhotoCapture> captures(4);
    captures[0].latitude = 60;
    captures[0].longitude = 30;
    captures[1] = captures[0];
    captures[2].latitude = 60; // no longitude
    captures[3].latitude = 0;  // a camera without a fix
    captures[3].longitude = 0;
    const NearbyCaptureFinder finder(captures, Reach, 8);
    QCOMPARE(finder.nearest(0), std::vector<int>{1});
    QCOMPARE(finder.nearest(1), std::vector<int>{0});
    QCOMPARE(finder.nearest(2), std::vector<int>());
    QCOMPARE(finder.nearest(3), std::vector<int>());
    QCOMPARE(finder.nearest(7), std::vector<int>());
}

QTEST_GUILESS_MAIN(NearbyCaptureFinderTest)
#include "NearbyCaptureFinderTest.moc"
