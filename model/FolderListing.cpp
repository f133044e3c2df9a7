// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderListing.h"

#include "FileError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

namespace pelorin {

namespace {

QStringList patternsOf(const QString &mask) {
    QStringList patterns;
    for (const QString &pattern : mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty())
            patterns << trimmed;
    }
    return patterns;
}

} // namespace

QStringList FolderListing::list(const QString &folder, const QString &mask) {
    const QStringList patterns = patternsOf(mask);
    if (patterns.isEmpty())
        return {};
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files); // no hidden or system files, no folders
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    return dir.entryList();
}

void FolderListing::checkReadable(const QString &folder) {
    const auto refuse = [&folder](int error) {
        throw FileError(QStringLiteral("Папку %1 не удаётся прочитать: %2")
                            .arg(folder, FileError::systemReason(error)));
    };
    DIR *stream = ::opendir(QFile::encodeName(folder).constData());
    if (!stream)
        refuse(errno);
    ::closedir(stream);
    // A folder that can be read but not entered lists names whose files cannot be looked at.
    if (!QFileInfo(folder).isExecutable())
        refuse(EACCES);
}

QStringList FolderListing::unreadableNames(const QString &folder, const QString &mask) {
    QStringList names;
    for (const QByteArray &bytes : unreadableNameBytes(folder, mask))
        names << QString::fromUtf8(bytes);
    return names;
}

QList<QByteArray> FolderListing::unreadableNameBytes(const QString &folder, const QString &mask) {
    const QStringList patterns = patternsOf(mask);
    const QByteArray folderBytes = QFile::encodeName(folder);
    DIR *stream = patterns.isEmpty() ? nullptr : ::opendir(folderBytes.constData());
    if (!stream)
        return {};
    QList<std::pair<QString, QByteArray>> names;
    while (const dirent *entry = ::readdir(stream)) {
        const QByteArray bytes(entry->d_name);
        if (bytes.startsWith('.'))
            continue; // hidden, as in list()
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString name = utf8(bytes);
        if (!utf8.hasError() || !QDir::match(patterns, name))
            continue;
        struct stat status {};
        if (::stat((folderBytes + '/' + bytes).constData(), &status) == 0 &&
            S_ISREG(status.st_mode))
            names.append({name, bytes});
    }
    ::closedir(stream);
    std::stable_sort(names.begin(), names.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    QList<QByteArray> sorted;
    for (const auto &name : names)
        sorted << name.second;
    return sorted;
}

} // namespace pelorin
