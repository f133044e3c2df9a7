// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the small walk of PublishFixture.h into the folder given, or with a count the grid
// walk of that many photos, for the browser test.
#include "PublishFixture.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2 && arguments.size() != 3) {
        QTextStream(stderr) << "usage: pelorin_publish_fixture FOLDER [COUNT]\n";
        return 2;
    }
    if (arguments.size() == 3)
        pelorin::test::writeGridWalk(arguments.at(1), arguments.at(2).toInt());
    else
        pelorin::test::writeSmallWalk(arguments.at(1));
    return 0;
}
