// SPDX-License-Identifier: GPL-3.0-or-later
// Times checking, laying out and drawing the map of a large walk, with each photo's picture
// kept as the photo block keeps it, and prints the process's resident memory; then the check
// after an edit. Not a test: run it by hand on an otherwise idle machine (see README.md).

#include "PageNames.h"
#include "PhotoTable.h"
#include "ThumbnailCodec.h"
#include "WalkChecker.h"
#include "WalkMapLayout.h"
#include "WalkMapWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace pelorin;

namespace {

// A walk over a grid of photos, 40 to a row: each links to its neighbours east, west,
// north and south and forward to the photo two rows on; every seventh east link has no
// way back, and every hundredth photo leads to a page that is gone.
PhotoTable gridWalk(int photos) {
    constexpr int Columns = 40;
    PhotoTable table;
    for (int n = 0; n < photos; ++n) {
        table.AddBlankRecord();
        table.at(n).PhotoFile = QStringLiteral("IMG_%1.jpg").arg(n, 4, 10, QLatin1Char('0'));
        table.at(n).HasPage = QStringLiteral("1");
    }
    const auto link = [&table](int from, int direction, int to) {
        PhotoRecord &record = table.at(from);
        record.LinkOn[direction] = QStringLiteral("1");
        record.LinkPhoto[direction] = QString::number(to);
        record.LinkPage[direction] = pageFileName(table.at(to).PhotoFile);
    };
    for (int n = 0; n < photos; ++n) {
        const int column = n % Columns;
        if (column + 1 < Columns && n + 1 < photos)
            link(n, Right, n + 1);
        if (column > 0 && n % 7 != 1)
            link(n, Left, n - 1);
        if (n >= Columns)
            link(n, Up, n - Columns);
        if (n + Columns < photos)
            link(n, Down, n + Columns);
        if (n + 2 * Columns < photos)
            link(n, Forward, n + 2 * Columns);
        if (n % 100 == 50) {
            PhotoRecord &record = table.at(n);
            record.LinkOn[DownRight] = QStringLiteral("1");
            record.LinkPage[DownRight] = QStringLiteral("gone.htm");
        }
    }
    return table;
}

double elapsedMs(const QElapsedTimer &clock) {
    return clock.nsecsElapsed() / 1e6;
}

// The process's resident memory in MB (VmRSS), 0 where the system does not tell it.
double residentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// A photo block's picture of 156 by 116: a gradient in a hue of its own with some grain,
// as a photo has, so that it compresses to about the size of a photo's.
QImage blockPicture(int hue) {
    QImage picture(156, 116, QImage::Format_RGB32);
    quint32 grain = 2463534242u + quint32(hue);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            grain ^= grain << 13;
            grain ^= grain >> 17;
            grain ^= grain << 5;
            picture.setPixelColor(x, y, QColor::fromHsv(hue, 80 + x / 2, 60 + y + int(grain % 24)));
        }
    return picture;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QCommandLineParser arguments;
    const QCommandLineOption photosOption(QStringLiteral("photos"),
                                          QStringLiteral("Photos in the walk."),
                                          QStringLiteral("N"), QStringLiteral("1000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    arguments.addHelpOption();
    arguments.addOption(photosOption);
    arguments.addOption(runsOption);
    arguments.process(app);
    const int photos = std::max(1, arguments.value(photosOption).toInt());
    const int runs = std::max(1, arguments.value(runsOption).toInt());

    PhotoTable table = gridWalk(photos);
    const double residentBefore = residentMb();
    // Pictures as the photo block keeps them: each photo's compressed bytes of its own, made
    // from a few pictures to save the time of compressing every one.
    std::vector<QByteArray> variants;
    for (int hue = 0; hue < 360; hue += 23) {
        const QImage picture = blockPicture(hue);
        variants.push_back(ThumbnailCodec::compress(picture.constBits(), picture.size(),
                                                    picture.bytesPerLine(), QString()));
    }
    std::vector<QByteArray> pictures;
    qsizetype pictureBytes = 0;
    for (int n = 0; n < photos; ++n) {
        const QByteArray &variant = variants[size_t(n) % variants.size()];
        pictures.emplace_back(variant.constData(), variant.size());
        pictureBytes += variant.size();
    }
    const double residentPictures = residentMb();
    std::printf("resident %.0f MB with the table, %.0f MB with the pictures (%.1f KB a photo)\n",
                residentBefore, residentPictures, pictureBytes / 1024.0 / photos);
    int decoded = 0;
    WalkMapWidget map;
    map.resize(1200, 800);
    map.setThumbnailSource([&pictures, &decoded](int photo) {
        ++decoded;
        return WalkMapWidget::Thumbnail{pictures[size_t(photo)], {}};
    });
    QImage screen(map.viewport()->size(), QImage::Format_RGB32);

    // One run: check, then build the map anew and draw what a window of 1200 by 800 shows at
    // the scale that fits the whole map in; the layout alone is timed on its own. Each time
    // both on the clock and in CPU time, which another program's load changes less.
    struct Times {
        double wall, cpu;
    };
    const auto timed = [](auto &&work) {
        timespec cpuStart{}, cpuEnd{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuStart);
        QElapsedTimer clock;
        clock.start();
        work();
        const double wall = elapsedMs(clock);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpuEnd);
        return Times{wall, (cpuEnd.tv_sec - cpuStart.tv_sec) * 1e3 +
                               (cpuEnd.tv_nsec - cpuStart.tv_nsec) / 1e6};
    };
    const auto run = [&] {
        std::vector<WalkFinding> findings;
        const Times checked = timed([&] { findings = WalkChecker::check(table); });
        const Times laidOut = timed([&] { WalkMapLayout::place(table, 0); });
        // Nothing changed since the last run: the map would only be updated, so it is told to
        // draw anew, as when the photos' files change.
        map.forgetCaptures();
        const Times built = timed([&] { map.showWalk(table, findings, 0, 0); });
        const Times drawn = timed([&] {
            QPainter painter(&screen);
            painter.setRenderHint(QPainter::Antialiasing);
            map.scene()->render(&painter, QRectF(screen.rect()), map.scene()->sceneRect(),
                                Qt::KeepAspectRatio);
        });
        const Times map{built.wall + drawn.wall, built.cpu + drawn.cpu};
        std::printf("  check %.1f ms; map built %.1f ms (its layout alone %.1f), drawn %.1f ms: "
                    "%.1f ms (CPU %.1f ms), with the check %.1f ms (%zu findings)\n",
                    checked.wall, built.wall, laidOut.wall, drawn.wall, map.wall, map.cpu,
                    checked.wall + map.wall, findings.size());
        return map;
    };
    std::printf("%d photos, first run:\n", photos);
    run();
    std::printf("resident %.0f MB after the first\n", residentMb());
    std::printf("then %d runs:\n", runs);
    std::vector<double> walls, cpus;
    for (int i = 0; i < runs; ++i) {
        const Times times = run();
        walls.push_back(times.wall);
        cpus.push_back(times.cpu);
    }
    std::sort(walls.begin(), walls.end());
    std::sort(cpus.begin(), cpus.end());
    std::printf("map built and drawn: median %.1f ms, CPU %.1f ms (goal: under 200 ms at 10,000 "
                "photos, 1 s at 50,000); %d pictures decoded; resident %.0f MB (goal at 50,000: "
                "under 400 MB)\n",
                walls[walls.size() / 2], cpus[cpus.size() / 2], decoded, residentMb());

    // The view as the window shows it, at scales where the pictures show: drawn once
    // decoding the pictures in view, then again from those kept.
    for (const double zoom : {1.0, 0.5, 0.25, 0.125}) {
        map.setTransform(QTransform::fromScale(zoom, zoom));
        map.centerOn(map.photoCentre(photos / 2));
        double ms[2];
        const int before = decoded;
        for (double &time : ms) {
            QElapsedTimer clock;
            clock.start();
            map.viewport()->render(&screen);
            time = elapsedMs(clock);
        }
        std::printf("  view at %.3g: %.1f ms decoding %d pictures, then %.1f ms; %.1f MB of "
                    "pictures kept\n",
                    zoom, ms[0], decoded - before, ms[1], map.picturesKept() / 1048576.0);
    }
    std::printf("resident %.0f MB\n", residentMb());

    // Edits as the window makes them, one record at a time: an east link taken away or put
    // back, each followed by the check kept up to date and by a whole check.
    WalkChecker checker(table);
    std::vector<double> kept, whole;
    for (int edit = 0; edit < 50; ++edit) {
        const int photo = (edit * 7919) % photos;
        QString &on = table.at(photo).LinkOn[Right];
        on = on == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1");
        QElapsedTimer clock;
        clock.start();
        checker.recordChanged(photo);
        const std::vector<WalkFinding> findings = checker.findings();
        kept.push_back(elapsedMs(clock));
        clock.restart();
        if (WalkChecker::check(table) != findings)
            qFatal("the findings kept differ from a whole check's");
        whole.push_back(elapsedMs(clock));
    }
    std::sort(kept.begin(), kept.end());
    std::sort(whole.begin(), whole.end());
    std::printf("check after an edit: kept up to date %.2f ms, whole %.1f ms (medians of %zu)\n",
                kept[kept.size() / 2], whole[whole.size() / 2], kept.size());
    return 0;
}
