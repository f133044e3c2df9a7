// SPDX-License-Identifier: GPL-3.0-or-later
// Times the program's start: from launching it to the main window's first paint, with no
// folder and with a folder named on the command line (whose scan then runs with the window
// on screen), against a bare Qt main window started the same way. Not a test: run it by hand
// on an otherwise idle machine (see README.md).

#include "Application.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "SyntheticPhotoWriter.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

using namespace pelorin;

namespace {

const char *const ChildOption = "--child";
const char *const FillOption = "--fill-cache";
const char *const BareOption = "--bare";

// Tells the parent on stdout when a main window is first painted ("painted").
struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject *receiver, QEvent *event) override {
        if (!painted && event->type() == QEvent::Paint) {
            auto *widget = qobject_cast<QWidget *>(receiver);
            if (widget && qobject_cast<QMainWindow *>(widget->window())) {
                painted = true;
                std::printf("painted\n");
                std::fflush(stdout);
            }
        }
        return false;
    }
};

// Runs app until the main window has been painted.
int runUntilPainted(QCoreApplication &app, const PaintWatch &watch) {
    // A window not yet painted quits on its first paint.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (watch.painted)
            app.quit();
    });
    poll.start(1);
    return app.exec();
}

// The program as main() starts it, telling the parent when the main window is first
// painted and when the start-up folder is loaded ("loaded"), then quits; with fillCache,
// once the thumbnail cache holds the folder's photos.
int child(int argc, char **argv, const QString &folder, bool fillCache) {
    Application app(argc, argv);
    PaintWatch watch;
    app.installEventFilter(&watch);
    std::unique_ptr<MainWindow> window = MainWindow::startUp(folder);
    window->show();
    std::printf("loaded\n");
    std::fflush(stdout);
    if (fillCache)
        window->photoBlock()->cacheWriter().waitUntilIdle();
    return runUntilPainted(app, watch);
}

// What the window is measured against: a Qt main window holding one label, of the size
// the program's window opens at, started by the same executable.
int bareChild(int argc, char **argv) {
    QApplication app(argc, argv);
    PaintWatch watch;
    app.installEventFilter(&watch);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Pelorin")));
    window.resize(675, 475);
    window.show();
    return runUntilPainted(app, watch);
}

struct Start {
    double paintedMs = -1;
    double loadedMs = -1;
    double endedMs = -1;
};

Start runOnce(const QString &program, const QString &folder, const char *mode = ChildOption) {
    QProcess process;
    QStringList arguments{QString::fromLatin1(mode)};
    if (!folder.isEmpty())
        arguments << folder;
    Start start;
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    QByteArray pending;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        process.waitForReadyRead(10);
        pending += process.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (line == "painted")
                start.paintedMs = clock.nsecsElapsed() / 1e6;
            else if (line == "loaded")
                start.loadedMs = clock.nsecsElapsed() / 1e6;
        }
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0)
            break;
    }
    start.endedMs = clock.nsecsElapsed() / 1e6;
    return start;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// Prints the medians of runs starts and gives back that of the first paint.
double report(const QString &program, const QString &folder, const char *label, int runs,
              const char *mode = ChildOption) {
    std::vector<double> painted, loaded;
    for (int i = 0; i < runs; ++i) {
        const Start start = runOnce(program, folder, mode);
        painted.push_back(start.paintedMs);
        loaded.push_back(start.loadedMs);
    }
    std::printf("%-28s first paint %7.0f ms (median of %d; best %.0f)", label, median(painted),
                runs, *std::min_element(painted.begin(), painted.end()));
    if (mode != BareOption)
        std::printf(", folder loaded %7.0f ms", median(loaded));
    std::printf("\n");
    return median(painted);
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc >= 2 && std::strcmp(argv[1], BareOption) == 0)
        return bareChild(argc, argv);
    if (argc >= 2 &&
        (std::strcmp(argv[1], ChildOption) == 0 || std::strcmp(argv[1], FillOption) == 0))
        return child(argc, argv, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString(),
                     std::strcmp(argv[1], FillOption) == 0);

    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the program from launch to the main window's first paint."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(
        QStringLiteral("dir"), QStringLiteral("Keep the photos in <folder> and reuse them."),
        QStringLiteral("folder"));
    const QCommandLineOption photosOption(
        QStringLiteral("photos"), QStringLiteral("Photos of the folder run (1000; 0 skips)."),
        QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption runsOption(QStringLiteral("runs"),
                                        QStringLiteral("Starts of each kind (5)."),
                                        QStringLiteral("count"), QStringLiteral("5"));
    parser.addOptions({dirOption, photosOption, runsOption});
    parser.process(app);

    QTemporaryDir temporary;
    const QString root = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    // The program's scans fill the desktop's thumbnail cache: never the user's own.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    const QString program = QCoreApplication::applicationFilePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    std::printf("Start-up benchmark on the %s platform, %d runs each\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default"
                                                     : qgetenv("QT_QPA_PLATFORM").constData(),
                runs);
    const double bare = report(program, {}, "bare Qt main window", runs, BareOption);
    const double window = report(program, {}, "no folder", runs);
    std::printf("no folder / bare window %.2f (goal: at most 2)\n", window / bare);

    if (const int photos = parser.value(photosOption).toInt(); photos > 0) {
        // A few distinct photos, linked under many names: the scan decodes every one.
        const QString source = QDir(root).filePath(QStringLiteral("startup-source"));
        const QString folder = QDir(root).filePath(QStringLiteral("startup%1").arg(photos));
        QDir().mkpath(source);
        QDir().mkpath(folder);
        for (int i = 0; i < photos; ++i) {
            const QString original = QDir(source).filePath(QStringLiteral("s%1.jpg").arg(i % 20));
            if (!QFile::exists(original))
                bench::SyntheticPhotoWriter::write(original, QSize(4000, 3000), quint32(i % 20),
                                                   90);
            const QString link =
                QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
            if (!QFile::exists(link))
                std::filesystem::create_hard_link(QFile::encodeName(original).toStdString(),
                                                  QFile::encodeName(link).toStdString());
        }
        // Every start a cold thumbnail cache, then every start a warm one.
        std::vector<double> painted, loaded;
        for (int i = 0; i < runs; ++i) {
            QDir(QDir(cache.path()).filePath(QStringLiteral("thumbnails"))).removeRecursively();
            const Start start = runOnce(program, folder);
            painted.push_back(start.paintedMs);
            loaded.push_back(start.loadedMs);
        }
        std::printf(
            "%-28s first paint %7.0f ms (median of %d; best %.0f), folder loaded %7.0f ms\n",
            qPrintable(QStringLiteral("%1 photos, cold cache").arg(photos)), median(painted), runs,
            *std::min_element(painted.begin(), painted.end()), median(loaded));
        runOnce(program, folder, FillOption);
        report(program, folder, qPrintable(QStringLiteral("%1 photos, warm cache").arg(photos)),
               runs);
    }
    return 0;
}
