// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace pelorin {

// A part of the program built as a module of its own and loaded when it is first needed:
// the window, which the batch commands do without, and the web engine's view, which the
// window does without until a page is previewed.
class ProgramModule {
public:
    // fileName as in "pelorin-window.so".
    explicit ProgramModule(const QString &fileName);

    // Where the module is looked for, in this order: the folder PELORIN_MODULE_DIR names,
    // the folder of the running program (a build), the folder the package installs it in
    // (lib/pelorin/modules beside the program's bin).
    QStringList candidates() const;
    // Loads the module from the first candidate that exists, for good, and returns its
    // function symbol; null when none exists or it cannot be loaded, with the reason in
    // failure, in Russian, naming the module.
    void *resolve(const char *symbol, QString &failure) const;

private:
    QString m_fileName;
};

} // namespace pelorin
