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
#include <QGuiApplication>
#include <QTextStream>
#include <cstring>

namespace {

const QCommandLineOption RegenerateOption(
    QStringLiteral("regenerate"),
    QStringLiteral("Записать все страницы папки ПАПКА заново по их блокам данных, без окна."),
    QStringLiteral("ПАПКА"));

const QCommandLineOption
    CheckOption(QStringLiteral("check"),
                QStringLiteral("Проверить прогулку папки ПАПКА без окна: по строке на находку, "
                               "фото<TAB>вид<TAB>направление<TAB>другое фото; код 0 — находок нет, "
                               "1 — находки есть, 2 — папку не прочитать."),
                QStringLiteral("ПАПКА"));

const QCommandLineOption StartOption(
    QStringLiteral("start"),
    QStringLiteral("С --check: фотография, с которой начинается прогулка (о ней не сообщается, "
                   "что до неё не дойти)."),
    QStringLiteral("ФАЙЛ"));

void describe(QCommandLineParser &arguments) {
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin составляет фотопрогулки: связанные страницы HTML для папки "
                       "фотографий JPEG."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addOption(RegenerateOption);
    arguments.addOption(CheckOption);
    arguments.addOption(StartOption);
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

// The batch runs, the help and the version need no display.
bool needsNoWindow(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (isOption(argument, "--regenerate") || isOption(argument, "--check") ||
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
