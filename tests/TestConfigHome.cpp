// Linked into every test program: the settings the window remembers go to a temporary
// folder that lives as long as the test, never to the user's own configuration, and every
// test starts from the start-up layout.
#include <QTemporaryDir>
#include <QtGlobal>

namespace {

struct TestConfigHome {
    QTemporaryDir folder;
    TestConfigHome() {
        if (!folder.isValid())
            qFatal("cannot make a temporary configuration folder");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.path()));
    }
};

// Made before main, so before Qt first reads where settings live.
const TestConfigHome configHome;

} // namespace
