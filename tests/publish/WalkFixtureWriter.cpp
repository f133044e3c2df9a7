// Writes the small walk of PublishFixture.h into the folder given, for the browser test.
#include "PublishFixture.h"

#include <QGuiApplication>
#include <QTextStream>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        QTextStream(stderr) << "usage: pelorin_publish_fixture FOLDER\n";
        return 2;
    }
    pelorin::test::writeSmallWalk(app.arguments().at(1));
    return 0;
}
