#include "Application.h"
#include "Error.h"
#include "MainWindow.h"

#include <QCommandLineParser>

int main(int argc, char **argv) {
    pelorin::Application app(argc, argv);

    QCommandLineParser arguments;
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin composes photo walks: linked HTML pages over a folder of JPEG "
                       "photos."));
    arguments.addHelpOption();
    arguments.addPositionalArgument(QStringLiteral("folder"),
                                    QStringLiteral("The folder to open (default: the working "
                                                   "directory)."),
                                    QStringLiteral("[FOLDER]"));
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
