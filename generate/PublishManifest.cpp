// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishManifest.h"

#include "AtomicFileWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pelorin {

PublishManifest PublishManifest::read(const QString &folder) {
    PublishManifest manifest;
    QFile file(QDir(folder).filePath(FileName));
    if (!file.open(QIODevice::ReadOnly))
        return manifest;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject photos = root.value(QLatin1String("photos")).toObject();
    for (auto it = photos.begin(); it != photos.end(); ++it) {
        const QJsonObject entry = it.value().toObject();
        Photo photo;
        photo.source = entry.value(QLatin1String("source")).toString();
        photo.stem = entry.value(QLatin1String("stem")).toString();
        photo.uprightSize = QSize(entry.value(QLatin1String("width")).toInt(),
                                  entry.value(QLatin1String("height")).toInt());
        for (const QJsonValue width : entry.value(QLatin1String("widths")).toArray())
            photo.widths.push_back(width.toInt());
        manifest.photos.insert(it.key(), photo);
    }
    const QJsonObject files = root.value(QLatin1String("files")).toObject();
    for (auto it = files.begin(); it != files.end(); ++it)
        manifest.files.insert(it.key(), it.value().toString());
    return manifest;
}

void PublishManifest::write(const QString &folder) const {
    QJsonObject photoObject;
    for (auto it = photos.begin(); it != photos.end(); ++it) {
        QJsonArray widths;
        for (const int width : it->widths)
            widths.append(width);
        photoObject.insert(it.key(),
                           QJsonObject{{QLatin1String("source"), it->source},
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
    AtomicFileWriter::write(QDir(folder).filePath(FileName),
                            QJsonDocument(root).toJson(QJsonDocument::Indented),
                            AtomicFileWriter::Link::Replaced);
}

} // namespace pelorin
