#include "Application.h"
#include "Error.h"
#include "MainWindow.h"
#include "PageRegenerator.h"
#include "PageTemplates.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>

namespace {

const QCommandLineOption RegenerateOption(
    QStringLiteral("regenerate"),
    QStringLiteral("Write every page of FOLDER anew from its data block, without a window."),
    QStringLiteral("FOLDER"));

void describe(QCommandLineParser &arguments) {
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin composes photo walks: linked HTML pages over a folder of JPEG "
                       "photos."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addOption(RegenerateOption);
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

// The batch run, the help and the version need no display.
bool needsNoWindow(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (std::strcmp(argument, "--regenerate") == 0 ||
            std::strncmp(argument, "--regenerate=", 13) == 0 ||
            std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
            std::strcmp(argument, "--help-all") == 0 || std::strcmp(argument, "--version") == 0 ||
            std::strcmp(argument, "-v") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    // The name and version --version prints; the name also places the settings file
    // (~/.config/pelorin/pelorin.conf) and ties the window to its desktop entry.
    QCoreApplication::setOrganizationName(QStringLiteral("pelorin"));
    QCoreApplication::setApplicationName(QStringLiteral("pelorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(PELORIN_APP_ID));
    // Told apart before any window system starts.
    if (needsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser arguments;
        describe(arguments);
        arguments.process(app); // shows the help and exits when asked for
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
