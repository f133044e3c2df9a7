// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailBatchDecoder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <malloc.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace pelorin {

namespace {

// The decoders take and free buffers of 100 KB to 1 MB for every photo. glibc gives the top of
// a thread's heap back to the system once 128 KB lie free there, and the next photo touches
// those pages anew: 20-40 pages a photo, at about 15 microseconds a page on a virtual
// machine. Up to 8 MB free is kept instead, and blocks up to 8 MB come from the heap (glibc
// would otherwise map each large photo's decode on its own until it has freed one).
void keepFreedDecodeBuffers() {
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int Kept = 8 * 1024 * 1024;
        mallopt(M_MMAP_THRESHOLD, Kept);
        mallopt(M_TRIM_THRESHOLD, Kept);
    });
}

} // namespace

ThumbnailBatchDecoder::ThumbnailBatchDecoder(QStringList paths, QSize box)
    : m_paths(std::move(paths))
    , m_box(box)
    , m_threadCount(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
    , m_decode(&JpegDecoder::decodeThumbnail) {}

void ThumbnailBatchDecoder::run(const Delivery &deliver, const Progress &progress,
                                const Refusal &refuse) const {
    keepFreedDecodeBuffers();
    const int total = static_cast<int>(m_paths.size());
    struct Slot {
        std::optional<DecodedPhoto> photo;
        std::exception_ptr error;
        bool ready = false;
    };
    std::vector<Slot> results(static_cast<size_t>(total));
    std::mutex mutex;
    std::condition_variable slotReady;
    std::atomic<int> next{0};
    // Workers start no photo at or after limit: it drops to a failed photo's index, and
    // to 0 when the caller gives up.
    std::atomic<int> limit{total};

    const auto work = [&] {
        for (int index = next++; index < limit; index = next++) {
            Slot outcome;
            try {
                outcome.photo = m_decode(m_paths.at(index), m_box);
            } catch (...) {
                outcome.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                if (outcome.error && !refuse) {
                    int current = limit;
                    while (index < current && !limit.compare_exchange_weak(current, index)) {
                    }
                }
                outcome.ready = true;
                results[static_cast<size_t>(index)] = std::move(outcome);
            }
            slotReady.notify_one();
        }
    };
    std::vector<std::jthread> workers; // joined when run ends, by any way out
    const int threadCount = std::clamp(m_threadCount, 1, std::max(1, total));
    for (int i = 0; i < threadCount && total > 0; ++i)
        workers.emplace_back(work);

    using Clock = std::chrono::steady_clock;
    const auto interval = std::chrono::milliseconds(m_progressInterval);
    auto lastProgress = Clock::now();
    const auto reportIfDue = [&](int done) {
        if (progress && Clock::now() - lastProgress >= interval) {
            progress(done, total);
            lastProgress = Clock::now();
        }
    };
    try {
        for (int index = 0; index < total; ++index) {
            Slot slot;
            {
                std::unique_lock lock(mutex);
                Slot &waited = results[static_cast<size_t>(index)];
                while (!waited.ready) {
                    if (!progress) {
                        slotReady.wait(lock);
                        continue;
                    }
                    slotReady.wait_until(lock, lastProgress + interval);
                    if (!waited.ready) {
                        lock.unlock();
                        reportIfDue(index);
                        lock.lock();
                    }
                }
                slot = std::move(waited);
            }
            if (!slot.error) {
                deliver(index, std::move(*slot.photo));
            } else if (!refuse) {
                std::rethrow_exception(slot.error);
            } else {
                try {
                    std::rethrow_exception(slot.error);
                } catch (const FileError &error) {
                    refuse(index, error);
                }
            }
            reportIfDue(index + 1);
        }
    } catch (...) {
        limit = 0;
        throw;
    }
}

} // namespace pelorin
