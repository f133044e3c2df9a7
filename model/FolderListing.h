// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace pelorin {

// What the file lists of the folder browser show: the plain files of a folder that match
// a mask, by bare name.
class FolderListing {
public:
    // Cameras write both extensions, in either case.
    static inline const QString DefaultPhotoMask = QStringLiteral("*.jpg;*.jpeg");
    static inline const QString DefaultPageMask = QStringLiteral("*.htm");

    // mask holds one or more wildcard patterns separated by ";" ("*.jpg;*.jpeg"), matched
    // without regard to letter case, as camera files are named IMG_0001.JPG. Hidden files
    // are left out; the names are sorted without regard to letter case.
    static QStringList list(const QString &folder, const QString &mask);

    // Throws FileError naming folder, and why, when it cannot be listed now (gone, not a
    // folder, no right to read it): list() would give it as empty, a folder without photos.
    static void checkReadable(const QString &folder);

    // The plain files of folder matching mask whose names are not valid UTF-8 (windows-1251
    // names copied from Windows, for one): list() leaves them out, as they cannot be
    // opened by a name Qt can hold. Each undecodable byte shows as U+FFFD, so that the user
    // can tell which file to rename.
    static QStringList unreadableNames(const QString &folder, const QString &mask);
    // The same names as the bytes they are on disk, in the same order, for a report that
    // shows them byte for byte.
    static QList<QByteArray> unreadableNameBytes(const QString &folder, const QString &mask);
};

} // namespace pelorin
