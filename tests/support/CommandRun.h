// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

namespace pelorin::test {

// What a batch command printed and the status it ended with.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;

    // The lines printed on out.
    QStringList outLines() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

// Runs a command in-process, as main() runs it: command gets the two streams.
inline CommandRun
runCommand(const std::function<int(QTextStream &out, QTextStream &err)> &command) {
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = command(out, err);
    out.flush();
    err.flush();
    return run;
}

// Runs the program at binary with arguments as a script would, without any display;
// childSetup runs in the child before the program starts. A run that is killed exits -1.
inline CommandRun runProgram(const QString &binary, const QStringList &arguments,
                             const std::function<void()> &childSetup = {}) {
    QProcess process;
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    process.start(binary, arguments);
    if (!process.waitForStarted(60000))
        qFatal("%s could not start: %s", qPrintable(binary), qPrintable(process.errorString()));
    if (!process.waitForFinished(60000))
        qFatal("%s %s did not finish", qPrintable(binary), qPrintable(arguments.join(u' ')));
    CommandRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace pelorin::test
