// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace pelorin {

// The desktop's shared thumbnail cache, as file managers and image viewers keep it:
// $XDG_CACHE_HOME/thumbnails (~/.cache/thumbnails by default), one PNG per photo named by
// the MD5 of the photo's file URI, carrying the URI and the photo's modification time.
// Lives on the window side because reading and writing PNG takes QtGui. Safe to use from
// any thread; nothing here throws: a cache that cannot be read or written is no cache.
class ThumbnailCache {
public:
    // Longest side of a "large" entry.
    static constexpr int LargeSize = 256;
    // Entries larger than this are passed over unread; an xx-large one takes a few MB.
    static constexpr qint64 MaxEntrySize = 16 * 1024 * 1024;
    // Longest text value read from an entry (a URI, a time); longer ones are passed over
    // before they are inflated whole.
    static constexpr qsizetype MaxTextSize = 64 * 1024;

    static QString folder();
    // The file URI of the photo at path, as the entries name it.
    static QByteArray uri(const QString &path);

    // The photo's picture from the first of its large, x-large and xx-large entries whose
    // URI and modification time match the photo; a null image when there is none.
    static QImage lookup(const QString &path);

    // Writes picture (the photo upright, at most LargeSize each way) as the photo's large
    // entry, atomically, readable by the user alone; every write checked to the end, so a
    // full disk leaves the old entry or none, never a cut one. A link in the entry's place is
    // replaced, not followed. False when it could not be written or the photo lies inside
    // the cache itself.
    static bool store(const QString &path, const QImage &picture);
};

} // namespace pelorin
