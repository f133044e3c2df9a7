// SPDX-License-Identifier: GPL-3.0-or-later
// Times the program's start against a bare Qt Widgets window, a program of its own
// (pelorin_bench_bare_window), side by side on an X display: the CPU each takes until its
// window is mapped (MapNotify on the root window) and the resident memory of its empty window,
// and whether the program has loaded any OpenGL library by then. Then, with a folder named on
// the command line (whose scan runs with the window on screen), the time from launch to the
// window's first paint and to the folder loaded. Not a test: run it by hand on an otherwise
// idle machine (see README.md).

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
#include <QFileInfo>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

using namespace pelorin;

namespace {

const char *const ChildOption = "--child";
const char *const FillOption = "--fill-cache";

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
    std::printf("%-28s first paint %7.0f ms (median of %d; best %.0f), folder loaded %7.0f ms\n",
                label, median(painted), runs, *std::min_element(painted.begin(), painted.end()),
                median(loaded));
    return median(painted);
}

// The CPU time a started program has taken, every thread's: to the nanosecond where the
// kernel keeps scheduler statistics, else to the clock tick.
double cpuMs(qint64 pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    bool counted = false;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stats(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stats.open(QIODevice::ReadOnly)) {
            ns += stats.readAll().split(' ').value(0).toDouble();
            counted = true;
        }
    }
    if (counted)
        return ns / 1e6;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's name, which ends with the last ')'.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) * 1000 /
           double(sysconf(_SC_CLK_TCK));
}

double residentMb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// The OpenGL implementation's libraries a started program has mapped: Mesa's, which a
// context shared for the web engine loads at start-up.
QStringList graphicsLibraries(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("?")};
    const QByteArray mapped = maps.readAll();
    QStringList found;
    for (const char *name : {"swrast_dri", "libGLX_mesa", "libEGL_mesa", "libgallium", "libLLVM"})
        if (mapped.contains(name))
            found << QString::fromLatin1(name);
    return found;
}

// The X display the programs are started on, watched for windows mapped on its root.
struct Display {
    xcb_connection_t *connection = nullptr;
    xcb_atom_t pidAtom = XCB_NONE;
};

bool connectDisplay(Display &display) {
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(display.connection, screens.data->root, XCB_CW_EVENT_MASK,
                                 &events);
    const char name[] = "_NET_WM_PID";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        display.connection, xcb_intern_atom(display.connection, 0, sizeof name - 1, name), nullptr);
    if (atom)
        display.pidAtom = atom->atom;
    std::free(atom);
    xcb_flush(display.connection);
    return display.pidAtom != XCB_NONE;
}

// The process that made a window, as the window says (Qt sets _NET_WM_PID); 0 if unknown.
qint64 windowPid(const Display &display, xcb_window_t window) {
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        display.connection,
        xcb_get_property(display.connection, 0, window, display.pidAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    qint64 pid = 0;
    if (reply && xcb_get_property_value_length(reply) == 4)
        pid = *static_cast<const uint32_t *>(xcb_get_property_value(reply));
    std::free(reply);
    return pid;
}

struct Measured {
    double wallMs = -1; // from launch to the window mapped
    double cpuMs = -1;  // the program's CPU time until then
    double residentMb = -1;
    QStringList graphics;
};

// Starts program and measures it until its window is mapped, stopping it there while its
// CPU time is read; then lets it settle a second, reads its resident memory and ends it.
Measured measureStart(const Display &display, const QString &program, const QString &folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Measured measured;
    QElapsedTimer clock;
    clock.start();
    process.start(program, {});
    if (!process.waitForStarted())
        qFatal("cannot start %s", qPrintable(program));
    const qint64 pid = process.processId();
    const int socket = xcb_get_file_descriptor(display.connection);
    // Takes the display's events for the milliseconds given; at the first window of the
    // program mapped, stops it to read its CPU time.
    const auto watch = [&](qint64 milliseconds, bool untilMapped) {
        const qint64 until = clock.elapsed() + milliseconds;
        while (clock.elapsed() < until) {
            pollfd ready{socket, POLLIN, 0};
            ::poll(&ready, 1, 5);
            while (xcb_generic_event_t *event = xcb_poll_for_event(display.connection)) {
                if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && measured.cpuMs < 0) {
                    const xcb_window_t window =
                        reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
                    ::kill(pid_t(pid), SIGSTOP);
                    if (windowPid(display, window) == pid) {
                        measured.wallMs = clock.nsecsElapsed() / 1e6;
                        measured.cpuMs = cpuMs(pid);
                    }
                    ::kill(pid_t(pid), SIGCONT);
                }
                std::free(event);
            }
            if (untilMapped && measured.cpuMs >= 0)
                return;
        }
    };
    watch(30000, true);
    if (measured.cpuMs >= 0) {
        watch(1000, false);
        measured.residentMb = residentMb(pid);
        measured.graphics = graphicsLibraries(pid);
    }
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
    return measured;
}

// Prints the medians of starts of one program and gives them back.
Measured reportStarts(const char *label, const std::vector<Measured> &starts) {
    std::vector<double> wall, cpu, resident;
    QStringList graphics;
    for (const Measured &start : starts) {
        wall.push_back(start.wallMs);
        cpu.push_back(start.cpuMs);
        resident.push_back(start.residentMb);
        for (const QString &library : start.graphics)
            if (!graphics.contains(library))
                graphics << library;
    }
    const Measured medians{median(wall), median(cpu), median(resident), graphics};
    std::printf("%-26s CPU to the window mapped %5.0f ms (best %.0f), wall %5.0f ms; "
                "resident %5.1f MB; OpenGL libraries: %s\n",
                label, medians.cpuMs, *std::min_element(cpu.begin(), cpu.end()), medians.wallMs,
                medians.residentMb,
                graphics.isEmpty() ? "none" : qPrintable(graphics.join(QStringLiteral(", "))));
    return medians;
}

// The program against the bare window, each started runs times,
// one after the other, so that the machine's load weighs on both alike.
void compareWithBareWindow(const QString &program, int runs) {
    Display display;
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !connectDisplay(display)) {
        std::printf("No X display: the start against a bare window needs one "
                    "(xvfb-run -a pelorin_bench_startup).\n");
        return;
    }
    // Started in an empty folder, with no settings (XDG_CONFIG_HOME is empty): the window
    // opens on no folder.
    const QTemporaryDir folder;
    std::vector<Measured> bare, started;
    for (int i = 0; i < runs; ++i) {
        bare.push_back(measureStart(display, QStringLiteral(PELORIN_BARE_WINDOW), folder.path()));
        started.push_back(measureStart(display, program, folder.path()));
        if (bare.back().cpuMs < 0 || started.back().cpuMs < 0)
            qFatal("a window was not mapped within 30 s");
    }
    std::printf("On X display %s, %d starts each (medians):\n", qgetenv("DISPLAY").constData(),
                runs);
    const Measured reference = reportStarts("bare Qt Widgets window", bare);
    const Measured medians = reportStarts("pelorin, no folder", started);
    std::printf("pelorin / bare window: CPU %.2f, resident %.2f (goal: at most 1.5 each)\n",
                medians.cpuMs / reference.cpuMs, medians.residentMb / reference.residentMb);
    xcb_disconnect(display.connection);
}

} // namespace

int main(int argc, char *argv[]) {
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
    const QCommandLineOption programOption(
        QStringLiteral("program"),
        QStringLiteral("The program set against the bare window (this build's pelorin)."),
        QStringLiteral("path"), QStringLiteral(PELORIN_PROGRAM));
    parser.addOptions({dirOption, photosOption, runsOption, programOption});
    parser.process(app);

    QTemporaryDir temporary;
    const QString root = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    // The program's scans fill the desktop's thumbnail cache: never the user's own.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    // Nor the user's settings: every start is the first.
    QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    const QString program = QCoreApplication::applicationFilePath();
    const int runs = std::max(1, parser.value(runsOption).toInt());
    // Started from an empty folder: a path given relative to this one is made whole.
    compareWithBareWindow(QFileInfo(parser.value(programOption)).absoluteFilePath(), runs);
    std::printf("Start-up with a folder, on the %s platform, %d runs each\n",
                qgetenv("QT_QPA_PLATFORM").isEmpty() ? "default"
                                                     : qgetenv("QT_QPA_PLATFORM").constData(),
                runs);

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
