// Linked into every test program: scans fill the desktop's thumbnail cache, and a test must
// never write into the user's own. Each run gets an empty cache folder of its own, set
// before main() and removed at exit.

#include <QFile>
#include <QTemporaryDir>

namespace {

struct TemporaryCacheHome {
    QTemporaryDir folder;
    TemporaryCacheHome() {
        if (!folder.isValid())
            qFatal("cannot make a temporary cache folder");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(folder.path()));
    }
};

const TemporaryCacheHome cacheHome;

} // namespace
