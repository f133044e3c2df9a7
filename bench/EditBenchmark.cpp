// SPDX-License-Identifier: GPL-3.0-or-later
// Times an edit in a large walk from the document's change to every view drawn again: the
// check kept up to date, the photo block's badges, and the check view or the map in the
// lower pane. Not a test: run it by hand on an otherwise idle machine (see README.md).

#include "Direction.h"
#include "MainWindow.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PhotoRecord.h"
#include "SyntheticPhotoWriter.h"
#include "WalkDocument.h"

#include <QAction>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

using namespace pelorin;
using namespace pelorin::bench;

namespace {

constexpr int Columns = 40;

QString photoName(int n) {
    return QStringLiteral("IMG_%1.jpg").arg(n, 5, 10, QLatin1Char('0'));
}

// A walk half made: the first half of the photos have pages linking them on a grid, 40 to
// a row, east, west, north and south, every seventh east link without its way back; the
// second half has no pages yet.
void writeWalk(const QString &folder, int photos) {
    const QString first = QDir(folder).filePath(photoName(0));
    SyntheticPhotoWriter::write(first, {640, 480}, 1, 85);
    const int made = photos / 2;
    for (int n = 0; n < photos; ++n) {
        const QString photo = QDir(folder).filePath(photoName(n));
        if (n > 0)
            std::filesystem::create_hard_link(QFile::encodeName(first).constData(),
                                              QFile::encodeName(photo).constData());
        if (n >= made)
            continue;
        PhotoRecord record = PhotoRecord::blank();
        const auto link = [&record](int direction, int to) {
            record.LinkOn[direction] = QStringLiteral("1");
            record.LinkPhoto[direction] = QString::number(to);
            record.LinkPage[direction] = pageFileName(photoName(to));
        };
        const int column = n % Columns;
        if (column + 1 < Columns && n + 1 < made)
            link(Right, n + 1);
        if (column > 0 && n % 7 != 1)
            link(Left, n - 1);
        if (n >= Columns)
            link(Up, n - Columns);
        if (n + Columns < made)
            link(Down, n + Columns);
        QStringList lines{QStringLiteral("<HTML>"), QStringLiteral("<BODY>")};
        lines << PageDataBlock::write(record, WindowSettings{}, 640, 480)
              << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
        QFile page(QDir(folder).filePath(pageFileName(photoName(n))));
        if (!page.open(QIODevice::WriteOnly) || page.write(lines.join("\r\n").toLatin1()) < 0)
            qFatal("cannot write %s", qPrintable(page.fileName()));
    }
}

// Everything the edit set going: the deferred check, the views' updates and their paint.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// 50 edits of photos across the walk, each timed to every view drawn again: a link to the
// next photo, a stretch turned on, and the two undone, one after the other.
std::vector<double> timeEdits(MainWindow &window, int photos) {
    WalkDocument &document = window.document();
    std::vector<double> times;
    int photo = 0;
    for (int edit = 0; edit < 50; ++edit) {
        if (edit % 4 == 0) {
            // Not timed: the user opens a photo to edit.
            photo = (edit / 4 * 7919 + 13) % (photos - 1);
            document.setCurrentPhoto(photo);
            settle();
        }
        QElapsedTimer clock;
        clock.start();
        switch (edit % 4) {
        case 0:
            document.setLink(photo, UpRight, photo + 1);
            break;
        case 1:
            document.setStretch(photo, WalkDocument::Stretch::Horizontal, true);
            break;
        default:
            document.history().undo();
        }
        settle();
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scan fills a thumbnail cache of its own, never the user's.
    QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    QApplication app(argc, argv);
    QCommandLineParser arguments;
    const QCommandLineOption photosOption(QStringLiteral("photos"),
                                          QStringLiteral("Photos in the walk."),
                                          QStringLiteral("N"), QStringLiteral("1000"));
    arguments.addHelpOption();
    arguments.addOption(photosOption);
    arguments.process(app);
    const int photos = std::max(2, arguments.value(photosOption).toInt());

    QTemporaryDir folder;
    writeWalk(folder.path(), photos);
    QElapsedTimer clock;
    clock.start();
    std::unique_ptr<MainWindow> window = MainWindow::startUp(folder.path());
    window->resize(1200, 900);
    window->show();
    settle();
    std::printf("%d photos, half of them with pages: window and scan %.0f ms\n", photos,
                clock.nsecsElapsed() / 1e6);

    const struct {
        const char *action;
        const char *title;
    } views[] = {{"Menu_View_Photos", "photo block"},
                 {"Menu_View_WalkCheck", "check view"},
                 {"Menu_View_WalkMap", "map"}};
    for (const auto &view : views) {
        auto *show = window->findChild<QAction *>(QLatin1String(view.action));
        if (!show)
            qFatal("no action %s", view.action);
        clock.restart();
        show->trigger();
        settle();
        const double shown = clock.nsecsElapsed() / 1e6;
        const std::vector<double> times = timeEdits(*window, photos);
        std::printf("%s in view (shown in %.0f ms): median %.1f ms, slowest %.1f ms per edit "
                    "(%zu edits)\n",
                    view.title, shown, median(times), *std::max_element(times.begin(), times.end()),
                    times.size());
    }
    return 0;
}
