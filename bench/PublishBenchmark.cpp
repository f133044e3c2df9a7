// SPDX-License-Identifier: GPL-3.0-or-later
// Times publishing a walk against libvips making the same three widths of the same photos,
// in the same run, and publishing it again unchanged. Not a test: run it by hand on an
// otherwise idle machine (see README.md).

#include "PageDataBlock.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "PhotoRecord.h"
#include "SitePublisher.h"
#include "SyntheticPhotoWriter.h"
#include "WebImageEncoder.h"
#include "WindowSettings.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <deque>

using namespace pelorin;
using namespace pelorin::bench;

namespace {

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly)
               ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
               : QStringLiteral("?");
}

// `vips thumbnail` for every photo and width, as many processes at a time as there are
// cores, each on one thread; the same quality, progressive, metadata stripped.
double timeVips(const QStringList &photos, const QString &outDir) {
    std::deque<QStringList> work;
    for (const QString &photo : photos)
        for (const int width : WebImageEncoder::Widths)
            work.push_back({QStringLiteral("thumbnail"), photo,
                            QDir(outDir).filePath(QStringLiteral("%1-%2.jpg[Q=%3,strip,interlace]")
                                                      .arg(QFileInfo(photo).baseName())
                                                      .arg(width)
                                                      .arg(WebImageEncoder::Quality)),
                            QString::number(width)});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    const int cores = std::max(1, QThread::idealThreadCount());
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer clock;
    clock.start();
    while (!work.empty() || !running.empty()) {
        while (int(running.size()) < cores && !work.empty()) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(environment);
            process->start(QStringLiteral("vips"), work.front());
            work.pop_front();
            running.push_back(std::move(process));
        }
        running.front()->waitForFinished(-1);
        if (running.front()->exitCode() != 0) {
            std::fprintf(stderr, "vips failed: %s\n",
                         running.front()->readAllStandardError().constData());
            return -1;
        }
        running.erase(running.begin());
    }
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption photosOption(QStringLiteral("photos"), QStringLiteral("Photos."),
                                          QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption dirOption(QStringLiteral("dir"),
                                       QStringLiteral("Work folder (default: a temporary one)."),
                                       QStringLiteral("FOLDER"));
    // Small photos make a walk of thousands quick to set up for the unchanged run.
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Photo size (default 4000x3000)."),
                                        QStringLiteral("WxH"), QStringLiteral("4000x3000"));
    parser.addOption(photosOption);
    parser.addOption(dirOption);
    const QCommandLineOption noVipsOption(QStringLiteral("no-vips"),
                                          QStringLiteral("Leave out the run of vips."));
    parser.addOption(sizeOption);
    parser.addOption(noVipsOption);
    parser.process(app);
    const int count = parser.value(photosOption).toInt();
    const QStringList sizeParts = parser.value(sizeOption).split(QLatin1Char('x'));
    const QSize size(sizeParts.value(0).toInt(), sizeParts.value(1).toInt());
    if (size.isEmpty())
        qFatal("--size wants WxH, such as 4000x3000");
    if (parser.isSet(dirOption))
        QDir().mkpath(parser.value(dirOption));
    QTemporaryDir temporary(parser.isSet(dirOption)
                                ? QDir(parser.value(dirOption)).filePath(QStringLiteral("XXXXXX"))
                                : QDir::temp().filePath(QStringLiteral("pelorin-bench-XXXXXX")));
    // Without a work folder everything would land in the current directory.
    if (!temporary.isValid())
        qFatal("cannot make a work folder: %s", qPrintable(temporary.errorString()));
    const QDir work(temporary.path());
    work.mkpath(QStringLiteral("walk"));
    work.mkpath(QStringLiteral("vips"));
    const QString folder = work.filePath(QStringLiteral("walk"));

    std::printf("Writing %d synthetic photos of %dx%d with pages...\n", count, size.width(),
                size.height());
    QStringList photos;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("photo%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        const QString path = QDir(folder).filePath(name);
        SyntheticPhotoWriter::write(path, size, quint32(i + 1), 90);
        photos << path;
        // A chain: each photo leads right to the next and back left.
        PhotoRecord record = PhotoRecord::blank();
        record.PhotoFile = name;
        if (i + 1 < count) {
            record.LinkOn[Right] = QStringLiteral("1");
            record.LinkPage[Right] =
                pageFileName(QStringLiteral("photo%1.jpg").arg(i + 1, 4, 10, QLatin1Char('0')));
        }
        if (i > 0) {
            record.LinkOn[Left] = QStringLiteral("1");
            record.LinkPage[Left] =
                pageFileName(QStringLiteral("photo%1.jpg").arg(i - 1, 4, 10, QLatin1Char('0')));
        }
        PageTextFile::writeLines(QDir(folder).filePath(pageFileName(name)),
                                 PageDataBlock::write(record, WindowSettings(), 1, 1));
    }

    const QString loadBefore = loadAverage();
    QElapsedTimer clock;
    clock.start();
    const SitePublisher::Summary summary =
        SitePublisher::publish(folder, work.filePath(QStringLiteral("site")), {});
    const double publishMs = clock.nsecsElapsed() / 1e6;
    clock.restart();
    SitePublisher::publish(folder, work.filePath(QStringLiteral("site")), {});
    const double againMs = clock.nsecsElapsed() / 1e6;
    const bool vips = !parser.isSet(noVipsOption);
    const double vipsMs = vips ? timeVips(photos, work.filePath(QStringLiteral("vips"))) : 0;
    const QString loadAfter = loadAverage();

    std::printf("cores: %d, load average before: %s, after: %s\n", QThread::idealThreadCount(),
                qPrintable(loadBefore), qPrintable(loadAfter));
    std::printf("pelorin --publish:       %8.1f ms per photo (%d photos, %d failures)\n",
                publishMs / count, summary.photos, int(summary.failures.size()));
    std::printf("  again, nothing changed: %7.1f ms per photo, %.0f ms in all "
                "(goal: 500 ms for 1,000 photos)\n",
                againMs / count, againMs);
    if (!vips)
        return 0;
    if (vipsMs < 0)
        return 1;
    std::printf("vips thumbnail (3 widths): %6.1f ms per photo\n", vipsMs / count);
    std::printf("ratio pelorin / vips:      %6.2f\n", publishMs / vipsMs);
    return 0;
}
