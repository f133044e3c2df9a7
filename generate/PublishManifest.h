// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <vector>

namespace pelorin {

// What the last publishing into a folder wrote there, kept in that folder, so that the next
// one rewrites only what changed and removes only files it wrote itself.
class PublishManifest {
public:
    static inline const QString FileName = QStringLiteral(".pelorin-publish.json");

    struct Photo {
        QString source; // digest of the photo file and the picture options
        QString stem;
        QSize uprightSize;
        std::vector<int> widths;
    };

    QHash<QString, Photo> photos;  // by photo file name
    QHash<QString, QString> files; // relative path -> digest of its content or its source

    // The manifest of folder; an empty one when there is none or it cannot be read.
    static PublishManifest read(const QString &folder);
    // Throws FileError.
    void write(const QString &folder) const;
};

} // namespace pelorin
