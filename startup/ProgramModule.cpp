// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramModule.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace pelorin {

ProgramModule::ProgramModule(const QString &fileName)
    : m_fileName(fileName) {}

QStringList ProgramModule::candidates() const {
    QStringList folders;
    const QString chosen = qEnvironmentVariable("PELORIN_MODULE_DIR");
    if (!chosen.isEmpty())
        folders << chosen;
    // Known before any application object exists.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    folders << program
            << QDir::cleanPath(program + QStringLiteral("/" PELORIN_MODULE_DIR_FROM_PROGRAM));
    QStringList paths;
    for (const QString &folder : folders)
        paths << QDir(folder).filePath(m_fileName);
    return paths;
}

void *ProgramModule::resolve(const char *symbol, QString &failure) const {
    const QStringList paths = candidates();
    for (const QString &path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // Its code runs until the program ends.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (void *function = reinterpret_cast<void *>(module.resolve(symbol)))
            return function;
        failure = QStringLiteral("модуль %1 не загружен: %2").arg(path, module.errorString());
        return nullptr;
    }
    failure = QStringLiteral("не найден модуль %1 (%2)")
                  .arg(m_fileName, paths.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace pelorin
