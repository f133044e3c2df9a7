// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "FileError.h"
#include "JpegDecoder.h"

#include <QStringList>
#include <functional>

namespace pelorin {

// Decodes the thumbnails of a list of photos on all cores and hands them to the caller in
// list order, on the caller's thread, each as soon as it and all before it are ready.
class ThumbnailBatchDecoder {
public:
    using Delivery = std::function<void(int index, DecodedPhoto &&thumbnail)>;
    // Called on the caller's thread at least every progressInterval while the run lasts,
    // so that a window can repaint; done photos have been delivered out of total.
    using Progress = std::function<void(int done, int total)>;
    // A photo that cannot be decoded, in its place in the list order.
    using Refusal = std::function<void(int index, const FileError &error)>;

    // Makes the thumbnail of one photo at box; called on the worker threads.
    using Decode = std::function<DecodedPhoto(const QString &path, QSize box)>;

    explicit ThumbnailBatchDecoder(QStringList paths, QSize box = JpegDecoder::ThumbnailBox);

    // Where thumbnails come from; JpegDecoder::decodeThumbnail unless set.
    void setDecode(Decode decode) { m_decode = std::move(decode); }

    // Worker threads; by default one per core.
    void setThreadCount(int count) { m_threadCount = count; }
    void setProgressInterval(int milliseconds) { m_progressInterval = milliseconds; }

    // Delivers photos 0, 1, ... in order. A photo k that cannot be decoded goes to refuse
    // in its turn and the run goes on; without refuse, photos 0..k-1 are delivered and
    // then its FileError is thrown, nothing after k. An exception thrown by deliver,
    // refuse or progress stops the workers and passes through.
    void run(const Delivery &deliver, const Progress &progress = {},
             const Refusal &refuse = {}) const;

private:
    QStringList m_paths;
    QSize m_box;
    int m_threadCount;
    int m_progressInterval = 50;
    Decode m_decode;
};

} // namespace pelorin
