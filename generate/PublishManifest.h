// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace pelorin {

class SiteFolder;

// What the last publishing into a folder wrote there, kept in that folder, so that the next
// one rewrites only what changed and removes only files it wrote itself.
class PublishManifest {
public:
    static inline const QString FileName = QStringLiteral(".pelorin-publish.json");
    // Far above the manifest of any walk; a larger file is not read.
    static constexpr qint64 MaxBytes = 64 * 1024 * 1024;

    struct Photo {
        QString source; // digest of the photo file and the picture settings
        // The photo file's size, modification and change times and identity when source
        // was taken: while they stay, the file is not read again.
        QString stamp;
        QString settings; // the picture settings source was taken with
        QString stem;
        QSize uprightSize;
        std::vector<int> widths;
    };

    QHash<QString, Photo> photos;  // by photo file name
    QHash<QString, QString> files; // name in the site -> digest of its content or its source
    bool found = false;            // read from the folder

    // The manifest of the site; an empty one when there is none or it cannot be read. What
    // is not used (the file as a whole, or entries that cannot be files of the site) is
    // told in problems, one message each, naming the manifest.
    static PublishManifest read(const SiteFolder &site, QStringList &problems);
    // Throws FileError.
    void write(const SiteFolder &site) const;
};

} // namespace pelorin
