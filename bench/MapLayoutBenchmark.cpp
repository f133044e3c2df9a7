// SPDX-License-Identifier: GPL-3.0-or-later
// Times laying out the map of a large walk by its links. Not a test: run it by hand on an
// otherwise idle machine (see README.md).

#include "PhotoTable.h"
#include "WalkFixture.h"
#include "WalkMapLayout.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;
using namespace pelorin::test;

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser arguments;
    const QCommandLineOption photosOption(QStringLiteral("photos"),
                                          QStringLiteral("Photos in the walk."),
                                          QStringLiteral("N"), QStringLiteral("10000"));
    const QCommandLineOption columnsOption(QStringLiteral("columns"),
                                           QStringLiteral("Photos to a row of the grid."),
                                           QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."),
                                        QStringLiteral("N"), QStringLiteral("3"));
    arguments.addHelpOption();
    arguments.addOptions({photosOption, columnsOption, runsOption});
    arguments.process(app);
    const int photos = std::max(1, arguments.value(photosOption).toInt());
    const int columns = std::max(1, arguments.value(columnsOption).toInt());
    const int runs = std::max(1, arguments.value(runsOption).toInt());

    // Each photo linked to all eight of its neighbours and forward to the photo two rows
    // on, whose place north of it is taken: the layout has to find room for photos pulled
    // apart by their links.
    const PhotoTable table =
        gridWalkTable(photos, columns, {"east2", "north2", "diagonal2", "forward"});
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        WalkMapLayout::place(table, 0);
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%d photos, %d to a row, fully linked: layout median "
                "%.1f ms (%d runs)\n",
                photos, columns, times[times.size() / 2], runs);
    return 0;
}
