// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishManifest.h"

#include "FileError.h"
#include "SiteFolder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin {

PublishManifest PublishManifest::read(const SiteFolder &site, QStringList &problems) {
    PublishManifest manifest;
    if (!site.exists(FileName))
        return manifest;
    const QString path = site.filePath(FileName);
    const QString unused = QStringLiteral("; публикую так, будто прошлой публикации не было");
    QByteArray bytes;
    try {
        bytes = site.read(FileName, MaxBytes, QStringLiteral("файл больше 64 МБ"));
    } catch (const FileError &error) {
        problems << error.message() + unused;
        return manifest;
    }
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parsed);
    if (parsed.error != QJsonParseError::NoError || !document.isObject()) {
        problems << QStringLiteral("Файл %1 повреждён").arg(path) + unused;
        return manifest;
    }
    manifest.found = true;
    const QJsonObject root = document.object();
    const QJsonObject photos = root.value(QLatin1String("photos")).toObject();
    for (auto it = photos.begin(); it != photos.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        Photo photo;
        photo.source = entry.value(QLatin1String("source")).toString();
        photo.stamp = entry.value(QLatin1String("stamp")).toString();
        photo.settings = entry.value(QLatin1String("settings")).toString();
        photo.stem = entry.value(QLatin1String("stem")).toString();
        photo.uprightSize = QSize(entry.value(QLatin1String("width")).toInt(),
                                  entry.value(QLatin1String("height")).toInt());
        for (const QJsonValue width : entry.value(QLatin1String("widths")).toArray())
            photo.widths.push_back(width.toInt());
        manifest.photos.insert(it.key(), photo);
    }
    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it) {
        // Anyone may have edited the file: only names of files the site can hold count.
        if (!SiteFolder::isSiteName(it.key()) || it.key() == FileName) {
            problems << QStringLiteral("В файле %1 записано «%2», что не может быть файлом "
                                       "сайта; запись пропущена")
                            .arg(path, it.key());
            continue;
        }
        manifest.files.insert(it.key(), it.value().toString());
    }
    return manifest;
}

void PublishManifest::write(const SiteFolder &site) const {
    QJsonObject photoObject;
    for (auto it = photos.begin(); it != photos.end(); ++it) {
        QJsonArray widths;
        for (const int width : it->widths)
            widths.append(width);
        photoObject.insert(it.key(),
                           QJsonObject{{QLatin1String("source"), it->source},
                                       {QLatin1String("stamp"), it->stamp},
                                       {QLatin1String("settings"), it->settings},
                                       {QLatin1String("stem"), it->stem},
                                       {QLatin1String("width"), it->uprightSize.width()},
                                       {QLatin1String("height"), it->uprightSize.height()},
                                       {QLatin1String("widths"), widths}});
    }
    QJsonObject fileObject;
    for (auto it = files.begin(); it != files.end(); ++it)
        fileObject.insert(it.key(), it.value());
    const QJsonObject root{{QLatin1String("photos"), photoObject},
                           {QLatin1String("files"), fileObject}};
    site.write(FileName, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace pelorin
