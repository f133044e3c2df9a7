// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCacheWriter.h"

#include "DecodedPhotoImage.h"
#include "FileError.h"
#include "ThumbnailCache.h"
#include "ThumbnailCodec.h"

#include <QFile>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pelorin {

ThumbnailCacheWriter::Stamp ThumbnailCacheWriter::Stamp::of(const QString &path) {
    // One stat, read as it is: QFileInfo asks twice and turns the time into the local time
    // zone's, a stat of /etc/localtime each, for every photo of a scan.
    struct stat photo {};
    if (::stat(QFile::encodeName(path).constData(), &photo) != 0)
        return {};
    return {qint64(photo.st_size),
            qint64(photo.st_mtim.tv_sec) * 1000 + qint64(photo.st_mtim.tv_nsec) / 1000000};
}

ThumbnailCacheWriter::~ThumbnailCacheWriter() {
    cancel();
}

void ThumbnailCacheWriter::store(const QString &path, QImage picture, Stamp stamp) {
    if (picture.isNull())
        return;
    const QImage pixels = std::move(picture).convertToFormat(QImage::Format_RGB32);
    QByteArray compressed;
    try {
        compressed = ThumbnailCodec::compress(pixels.constBits(), pixels.size(),
                                              pixels.bytesPerLine(), path);
    } catch (const FileError &) {
        return; // out of memory for the encoder: the photo gets no entry this time
    }
    const std::lock_guard lock(m_mutex);
    if (m_queuedBytes + compressed.size() > QueueBudget)
        return;
    m_queuedBytes += compressed.size();
    m_queue.push_back({path, std::move(compressed), stamp});
    if (!m_thread.joinable())
        m_thread = std::jthread([this](std::stop_token stop) { work(stop); });
    m_changed.notify_all();
}

void ThumbnailCacheWriter::cancel() {
    const std::lock_guard lock(m_mutex);
    m_queue.clear();
    m_queuedBytes = 0;
}

void ThumbnailCacheWriter::setHeld(bool held) {
    const std::lock_guard lock(m_mutex);
    m_held = held;
    m_changed.notify_all();
}

void ThumbnailCacheWriter::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void ThumbnailCacheWriter::work(std::stop_token stop) {
    // The scan's decoders and the window come first; on Linux the nice value of a thread
    // is its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [this] { return !m_queue.empty() && !m_held; })) {
        Entry entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= entry.picture.size();
        m_busy = true;
        lock.unlock();
        if (Stamp::of(entry.path) == entry.stamp)
            ThumbnailCache::store(entry.path,
                                  decodedPhotoImage(ThumbnailCodec::expand(entry.picture)));
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace pelorin
