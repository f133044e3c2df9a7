// SPDX-License-Identifier: GPL-3.0-or-later
// What pelorin_bench_startup measures the program's start against: a minimal Qt Widgets
// program of its own, a main window with a menu bar and one label, of the size the
// program's window opens at, linked with nothing but Qt Widgets.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("Файл"));
    file->addAction(QStringLiteral("Выход"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("Справка"));
    window.setCentralWidget(new QLabel(QStringLiteral("Pelorin")));
    window.resize(675, 475);
    window.show();
    return app.exec();
}
