// SPDX-License-Identifier: GPL-3.0-or-later
// The window's part of the program, built as a module that main() loads only when a window
// is wanted: the batch commands run without the window system's libraries.

#include "Application.h"
#include "Error.h"
#include "MainWindow.h"

#include <QCommandLineParser>
#include <QGuiApplication>

// Opens the window on the folder the command line names (by default the current one) and
// runs it until it closes; returns the program's exit status. describe gives the parser the
// program's options, which are read once the window system has taken its own.
extern "C" Q_DECL_EXPORT int pelorinRunWindow(int &argc, char **argv,
                                              void (*describe)(QCommandLineParser &)) {
    // Ties the window to its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELORIN_APP_ID));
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
