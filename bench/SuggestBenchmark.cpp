// SPDX-License-Identifier: GPL-3.0-or-later
// Times proposing the links of a made-up walk of 200 and of 5,000 photos, and of crowds of
// 2,500, 5,000 and 10,000 photos taken at one instant within 15 m. Not a test: run it by
// hand on an otherwise idle machine (see README.md).

#include "LinkSuggestionGenerator.h"
#include "PhotoTable.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>

using namespace pelorin;

namespace {

// A walk through streets: a photo every 4 m and 3 seconds, a turn left or right every 40
// photos, now and then a way back, a pause of 10 minutes every 500 photos; GPS off by about
// 3 m, the compass by about 10°, every tenth photo without a heading. Names out of time
// order.
void madeUpWalk(int photos, PhotoTable &table, std::vector<PhotoCapture> &captures) {
    std::mt19937 random(7);
    std::normal_distribution<double> gps(0, 2.1), compass(0, 10);
    constexpr double radius = 6371000, degree = 180 / std::numbers::pi, latitude = 55.75;
    double x = 0, y = 0, heading = 0, time = 1.7e9;
    for (int n = 0; n < photos; ++n) {
        if (n > 0 && n % 40 == 0)
            heading = std::fmod(heading +
                                    (n % 400 == 0        ? 180
                                     : (n / 40) % 3 == 0 ? -90
                                                         : 90) +
                                    360,
                                360.0);
        x += 4 * std::sin(heading / degree);
        y += 4 * std::cos(heading / degree);
        time += n % 500 == 0 ? 600 : 3;
        table.AddBlankRecord();
        table.at(n).PhotoFile =
            QStringLiteral("IMG_%1.jpg").arg((n * 7919) % photos, 5, 10, QLatin1Char('0'));
        PhotoCapture capture;
        capture.time = std::floor(time);
        capture.latitude = latitude + (y + gps(random)) / radius * degree;
        capture.longitude =
            37.62 + (x + gps(random)) / (radius * std::cos(latitude / degree)) * degree;
        if (n % 10 != 9)
            capture.heading = std::fmod(heading + compass(random) + 360, 360.0);
        captures.push_back(capture);
    }
}

// Photos taken in the same second, scattered over a disc 15 m across, facing every way.
void crowd(int photos, PhotoTable &table, std::vector<PhotoCapture> &captures) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> unit(0, 1);
    constexpr double radius = 6371000, degree = 180 / std::numbers::pi, latitude = 55.75;
    for (int n = 0; n < photos; ++n) {
        const double r = 7.5 * std::sqrt(unit(random)), angle = 2 * std::numbers::pi * unit(random);
        table.AddBlankRecord();
        table.at(n).PhotoFile = QStringLiteral("IMG_%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
        PhotoCapture capture;
        capture.time = 1.7e9;
        capture.latitude = latitude + r * std::cos(angle) / radius * degree;
        capture.longitude =
            37.62 + r * std::sin(angle) / (radius * std::cos(latitude / degree)) * degree;
        capture.heading = 360 * unit(random);
        captures.push_back(capture);
    }
}

void measure(const char *what, int photos, const PhotoTable &table,
             const std::vector<PhotoCapture> &captures, int runs) {
    std::vector<double> times;
    size_t proposals = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        proposals = LinkSuggestionGenerator::suggest(table, captures).size();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s of %d photos: median %.2f ms of %d runs (fastest %.2f ms), %zu proposals\n",
                what, photos, times[times.size() / 2], runs, times.front(), proposals);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser arguments;
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    arguments.addHelpOption();
    arguments.addOption(runsOption);
    arguments.process(app);
    const int runs = std::max(1, arguments.value(runsOption).toInt());

    for (const int photos : {200, 5000}) {
        PhotoTable table;
        std::vector<PhotoCapture> captures;
        madeUpWalk(photos, table, captures);
        measure("A walk", photos, table, captures, runs);
    }
    for (const int photos : {2500, 5000, 10000}) {
        PhotoTable table;
        std::vector<PhotoCapture> captures;
        crowd(photos, table, captures);
        measure("A crowd", photos, table, captures, runs);
    }
    return 0;
}
