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
    QStringLiteral("Записать все страницы папки ПАПКА заново по их блокам данных, без окна."),
    QStringLiteral("ПАПКА"));

void describe(QCommandLineParser &arguments) {
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin составляет фотопрогулки: связанные страницы HTML для папки "
                       "фотографий JPEG."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addOption(RegenerateOption);
    arguments.addPositionalArgument(QStringLiteral("папка"),
                                    QStringLiteral("Папка, которую открыть (по умолчанию — "
                                                   "текущая)."),
                                    QStringLiteral("[ПАПКА]"));
}

// The batch run: one line per page on stdout as soon as it is written, every failure on
// stderr with the file it concerns as soon as it happens; the status is 0 only when
// nothing failed.
int regenerate(const QString &folder) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    pelorin::PageRegenerator::Listener listener;
    listener.pageWritten = [&](const QString &page) {
        out << QDir(folder).filePath(page) << Qt::endl;
    };
    listener.failed = [&](const pelorin::PageRegenerator::Failure &failure) {
        err << "pelorin: " << failure.fileName << ": " << failure.message << Qt::endl;
    };
    try {
        const pelorin::PageRegenerator::Result result = pelorin::PageRegenerator::regenerate(
            folder, pelorin::PageTemplates::startUpHead(), pelorin::PageTemplates::startTail(),
            pelorin::PageRegenerator::DefaultPhotoMask, pelorin::PageRegenerator::DefaultPageMask,
            listener);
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
        pelorin::Application::installRussianTranslations();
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
