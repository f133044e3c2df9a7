#pragma once

#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>

namespace pelorin {

// Fills the desktop's thumbnail cache with the photos a scan decoded, on a thread of its
// own, so that the scan itself does not wait for it. Each photo is decoded again at the
// cache's size (upright, its proportions kept); a photo that cannot be decoded or written
// is left out silently.
class ThumbnailCacheWriter {
public:
    ThumbnailCacheWriter() = default;
    // Waits for the photo under way, drops the rest.
    ~ThumbnailCacheWriter();
    ThumbnailCacheWriter(const ThumbnailCacheWriter &) = delete;
    ThumbnailCacheWriter &operator=(const ThumbnailCacheWriter &) = delete;

    // Queues photos (full paths) after those already waiting.
    void store(const QStringList &paths);
    // Drops the photos still waiting; the one under way is finished.
    void cancel();
    // Returns once every queued photo is written (for tests and measurements).
    void waitUntilIdle();

private:
    void work(std::stop_token stop);

    std::mutex m_mutex;
    std::condition_variable_any m_changed;
    QStringList m_queue;
    bool m_busy = false;
    std::jthread m_thread; // last: stopped and joined before the queue goes
};

} // namespace pelorin
