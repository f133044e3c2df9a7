// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace pelorin {

// Fills the desktop's thumbnail cache with pictures a scan has already decoded, on a thread
// of its own at the lowest priority, so that the scan itself does not wait for it. No photo
// is decoded here; a picture that cannot be written is left out silently. The pictures wait
// compressed (ThumbnailCodec): tens of KB instead of 130-200 KB of pixels, memory that would
// be new to the process for every photo of a scan, as they all wait for its end.
class ThumbnailCacheWriter {
public:
    // What tells one version of a photo from the next: its size and modification time.
    struct Stamp {
        qint64 size = -1;
        qint64 modified = -1; // milliseconds since the epoch
        // The photo's stamp now; a photo that is gone has the default stamp.
        static Stamp of(const QString &path);
        bool operator==(const Stamp &) const = default;
    };

    // Pictures waiting beyond this many bytes (compressed) are dropped: their photos are
    // decoded again at a later scan. Keeps a long scan from holding every picture while the writer
    // waits.
    static constexpr qsizetype QueueBudget = 64 * 1024 * 1024;

    ThumbnailCacheWriter() = default;
    // Waits for the picture under way, drops the rest.
    ~ThumbnailCacheWriter();
    ThumbnailCacheWriter(const ThumbnailCacheWriter &) = delete;
    ThumbnailCacheWriter &operator=(const ThumbnailCacheWriter &) = delete;

    // Queues picture (upright, at most ThumbnailCache::LargeSize each way) as the entry of
    // the photo at path (a full path), made from the photo as stamp found it. It is written
    // only if the photo still has that stamp: a photo replaced meanwhile keeps no picture
    // of its former self. Safe to call from any thread; the picture is compressed on the
    // caller's (a scan's worker).
    void store(const QString &path, QImage picture, Stamp stamp);
    // Drops the pictures still waiting; the one under way is finished.
    void cancel();
    // While held, pictures queue but none is started: a scan holds the writer, so that its
    // decoders have every core to themselves. Released, it writes what waits.
    void setHeld(bool held);
    // Returns once every queued picture is written (for tests and measurements); the writer
    // must not be held.
    void waitUntilIdle();

private:
    struct Entry {
        QString path;
        QByteArray picture; // compressed (ThumbnailCodec)
        Stamp stamp;
    };

    void work(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    std::deque<Entry> m_queue;
    qsizetype m_queuedBytes = 0;
    bool m_busy = false;
    bool m_held = false;
    std::jthread m_thread; // last: stopped and joined before the queue goes
};

} // namespace pelorin
