#include "Application.h"
#include "Error.h"
#include "MainWindow.h"
#include "PageRegenerator.h"
#include "PageTemplates.h"
#include "PhotoTable.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkReportWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstring>

namespace {

const QCommandLineOption RegenerateOption(
    QStringLiteral("regenerate"),
    QStringLiteral("Write every page of FOLDER anew from its data block, without a window."),
    QStringLiteral("FOLDER"));

const QCommandLineOption
    CheckOption(QStringLiteral("check"),
                QStringLiteral("Check the walk of FOLDER without a window: one line per finding, "
                               "photo<TAB>kind<TAB>direction<TAB>other; status 0 with none, 1 with "
                               "findings, 2 when the folder cannot be read."),
                QStringLiteral("FOLDER"));

const QCommandLineOption StartOption(
    QStringLiteral("start"),
    QStringLiteral("With --check: the photo the walk begins with, never reported unreachable."),
    QStringLiteral("FILE"));

void describe(QCommandLineParser &arguments) {
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin composes photo walks: linked HTML pages over a folder of JPEG "
                       "photos."));
    arguments.addHelpOption();
    arguments.addOption(RegenerateOption);
    arguments.addOption(CheckOption);
    arguments.addOption(StartOption);
    arguments.addPositionalArgument(QStringLiteral("folder"),
                                    QStringLiteral("The folder to open (default: the working "
                                                   "directory)."),
                                    QStringLiteral("[FOLDER]"));
}

// The batch run: one line per page written on stdout, every failure on stderr with the
// file it concerns; the status is 0 only when nothing failed.
int regenerate(const QString &folder) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const pelorin::PageRegenerator::Result result = pelorin::PageRegenerator::regenerate(
            folder, pelorin::PageTemplates::startUpHead(), pelorin::PageTemplates::startTail());
        for (const QString &page : result.writtenPages)
            out << QDir(folder).filePath(page) << Qt::endl;
        for (const pelorin::PageRegenerator::Failure &failure : result.failures)
            err << "pelorin: " << failure.fileName << ": " << failure.message << Qt::endl;
        return result.succeeded() ? 0 : 1;
    } catch (const pelorin::Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 1;
    }
}

// The check run: the findings on stdout for scripts to filter, a folder that cannot be
// checked on stderr with status 2.
int checkWalk(const QString &folder, const QString &startFile) {
    QTextStream err(stderr);
    pelorin::PhotoTable table;
    try {
        pelorin::WalkFolderReader::read(folder, table);
    } catch (const pelorin::Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 2;
    }
    int start = -1;
    if (!startFile.isEmpty()) {
        for (int n = 0; n < table.count() && start < 0; ++n)
            if (table.at(n).PhotoFile == startFile)
                start = n;
        if (start < 0) {
            err << "pelorin: "
                << QStringLiteral("Начальной фотографии %1 нет в папке %2").arg(startFile, folder)
                << Qt::endl;
            return 2;
        }
    }
    const std::vector<pelorin::WalkFinding> findings = pelorin::WalkChecker::check(table, start);
    QTextStream out(stdout);
    for (const QString &line : pelorin::WalkReportWriter::lines(table, findings))
        out << line << Qt::endl;
    return findings.empty() ? 0 : 1;
}

bool isOption(const char *argument, const char *name) {
    const size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

// The batch runs and the help text need no display.
bool needsNoWindow(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (isOption(argument, "--regenerate") || isOption(argument, "--check") ||
            std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
            std::strcmp(argument, "--help-all") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    // Told apart before any window system starts.
    if (needsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser arguments;
        describe(arguments);
        arguments.process(app); // shows the help and exits when asked for
        if (arguments.isSet(CheckOption))
            return checkWalk(arguments.value(CheckOption), arguments.value(StartOption));
        return regenerate(arguments.value(RegenerateOption));
    }

    pelorin::Application app(argc, argv);

    QCommandLineParser arguments;
    describe(arguments);
    arguments.process(app);

    std::unique_ptr<pelorin::MainWindow> window;
    try {
        window = pelorin::MainWindow::startUp(arguments.positionalArguments().value(0));
    } catch (const pelorin::Error &error) {
        // The program cannot start without its windows.
        pelorin::Application::reportError(error.message());
        return 1;
    }
    window->show();
    return app.exec();
}
