// SPDX-License-Identifier: GPL-3.0-or-later
// Times laying out the map of a large walk by its links. Not a test: run it by hand on an
// otherwise idle machine (see README.md).

#include "Direction.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "WalkMapLayout.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace pelorin;

namespace {

// A walk over a grid of photos, columns to a row, each photo linked to all eight of its
// neighbours and forward to the photo two rows on, whose place north of it is taken: the
// layout has to find room for photos pulled apart by their links.
PhotoTable fullGrid(int photos, int columns) {
    PhotoTable table;
    for (int n = 0; n < photos; ++n) {
        table.AddBlankRecord();
        table.at(n).PhotoFile = QStringLiteral("IMG_%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
        table.at(n).HasPage = QStringLiteral("1");
    }
    const int rows = (photos + columns - 1) / columns;
    for (int n = 0; n < photos; ++n) {
        const int x = n % columns, y = n / columns;
        for (int d = 0; d < DirectionCount; ++d) {
            // Forward leads two rows on, where the grid has no room for it.
            const QPoint to = QPoint(x, y) + (d == Forward ? QPoint(0, 2) : WalkMapLayout::step(d));
            const int t = to.y() * columns + to.x();
            if (to.x() < 0 || to.x() >= columns || to.y() < 0 || to.y() >= rows || t >= photos)
                continue;
            PhotoRecord &record = table.at(n);
            record.LinkOn[d] = QStringLiteral("1");
            record.LinkPhoto[d] = QString::number(t);
            record.LinkPage[d] = pageFileName(table.at(t).PhotoFile);
        }
    }
    return table;
}

} // namespace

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

    const PhotoTable table = fullGrid(photos, columns);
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
