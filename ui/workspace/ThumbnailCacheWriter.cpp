#include "ThumbnailCacheWriter.h"

#include "DecodedPhotoImage.h"
#include "Error.h"
#include "JpegDecoder.h"
#include "ThumbnailCache.h"

namespace pelorin {

ThumbnailCacheWriter::~ThumbnailCacheWriter() {
    cancel();
}

void ThumbnailCacheWriter::store(const QStringList &paths) {
    if (paths.isEmpty())
        return;
    const std::lock_guard lock(m_mutex);
    m_queue << paths;
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { work(stop); });
    m_changed.notify_all();
}

void ThumbnailCacheWriter::cancel() {
    const std::lock_guard lock(m_mutex);
    m_queue.clear();
}

void ThumbnailCacheWriter::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.isEmpty() && !m_busy; });
}

void ThumbnailCacheWriter::work(std::stop_token stop) {
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [this] { return !m_queue.isEmpty(); })) {
        const QString path = m_queue.takeFirst();
        m_busy = true;
        lock.unlock();
        try {
            // The large entry keeps the photo's proportions within LargeSize each way.
            const QSize size = JpegDecoder::readSize(path);
            const QSize box = size.width() <= ThumbnailCache::LargeSize &&
                                      size.height() <= ThumbnailCache::LargeSize
                                  ? size
                                  : size.scaled(ThumbnailCache::LargeSize,
                                                ThumbnailCache::LargeSize, Qt::KeepAspectRatio)
                                        .expandedTo(QSize(1, 1));
            ThumbnailCache::store(path, decodedPhotoImage(JpegDecoder::decodeThumbnail(path, box)));
        } catch (const Error &) {
            // A photo that cannot be decoded gets no entry.
        }
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace pelorin
