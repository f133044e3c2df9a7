// SPDX-License-Identifier: GPL-3.0-or-later
#include "LayoutSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QSettings>
#include <QSplitter>

namespace pelorin {

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");
const QString StateKey = QStringLiteral("window/state");
const QString SplitterGroup = QStringLiteral("splitters");
const QString RecentKey = QStringLiteral("folders/recent");
const QString ReturnLinksKey = QStringLiteral("links/alwaysAddReturnLinks");

// Splitters are told apart by their names, which are unique in the window; those of the
// window's dialogs are the dialogs' own business.
QList<QSplitter *> namedSplitters(const QMainWindow &window) {
    QList<QSplitter *> splitters;
    for (QSplitter *splitter : window.findChildren<QSplitter *>())
        if (!splitter->objectName().isEmpty() && splitter->window() == &window)
            splitters << splitter;
    return splitters;
}

QByteArray bytes(const QSettings &settings, const QString &key) {
    const QVariant value = settings.value(key);
    return value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
}

} // namespace

QList<QSplitter *> LayoutSettings::restoreLayout(QMainWindow &window) {
    const QSettings settings;
    // restore* check what they are given and change nothing when it does not fit.
    if (const QByteArray geometry = bytes(settings, GeometryKey); !geometry.isEmpty())
        window.restoreGeometry(geometry);
    if (const QByteArray state = bytes(settings, StateKey); !state.isEmpty())
        window.restoreState(state);
    QList<QSplitter *> restored;
    for (QSplitter *splitter : namedSplitters(window)) {
        const QByteArray state =
            bytes(settings, SplitterGroup + QLatin1Char('/') + splitter->objectName());
        if (!state.isEmpty() && splitter->restoreState(state))
            restored << splitter;
    }
    return restored;
}

void LayoutSettings::saveLayout(const QMainWindow &window, const QSplitter *notKept) {
    QSettings settings;
    settings.setValue(GeometryKey, window.saveGeometry());
    settings.setValue(StateKey, window.saveState());
    for (const QSplitter *splitter : namedSplitters(window)) {
        const QString key = SplitterGroup + QLatin1Char('/') + splitter->objectName();
        if (splitter == notKept)
            settings.remove(key);
        else
            settings.setValue(key, splitter->saveState());
    }
}

QStringList LayoutSettings::recentFolders() {
    const QVariant value = QSettings().value(RecentKey);
    QStringList folders;
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QString)
        return folders;
    for (const QString &folder : value.toStringList()) {
        if (folders.size() < RecentFolderCount && QDir::isAbsolutePath(folder) &&
            QFileInfo(folder).isDir() && !folders.contains(folder))
            folders << folder;
    }
    return folders;
}

QString LayoutSettings::lastFolder() {
    return recentFolders().value(0);
}

void LayoutSettings::addRecentFolder(const QString &folder) {
    QStringList folders = recentFolders();
    folders.removeAll(folder);
    folders.prepend(folder);
    QSettings().setValue(RecentKey, folders.mid(0, RecentFolderCount));
}

bool LayoutSettings::alwaysAddReturnLinks() {
    const QVariant value = QSettings().value(ReturnLinksKey);
    // A value this program did not write counts as never set.
    return value.typeId() == QMetaType::Bool ? value.toBool()
                                             : value.toString() == QLatin1String("true");
}

void LayoutSettings::setAlwaysAddReturnLinks(bool on) {
    QSettings().setValue(ReturnLinksKey, on);
}

} // namespace pelorin
