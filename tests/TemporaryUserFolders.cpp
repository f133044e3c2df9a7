// SPDX-License-Identifier: GPL-3.0-or-later
// Linked into every test program: scans fill the desktop's thumbnail cache and the window
// remembers its layout, and a test must never write into the user's own cache or
// configuration. Each run gets empty folders of its own, set before main() (so before Qt
// first asks where they are) and removed at exit; every test starts from the start-up
// layout.

#include <QFile>
#include <QTemporaryDir>

namespace {

struct TemporaryUserFolder {
    QTemporaryDir folder;
    explicit TemporaryUserFolder(const char *variable) {
        if (!folder.isValid())
            qFatal("cannot make a temporary folder for %s", variable);
        qputenv(variable, QFile::encodeName(folder.path()));
    }
};

const TemporaryUserFolder cacheHome("XDG_CACHE_HOME");
const TemporaryUserFolder configHome("XDG_CONFIG_HOME");

} // namespace
