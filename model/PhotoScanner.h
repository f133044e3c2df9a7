// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "ScanResult.h"
#include "ThumbnailBatchDecoder.h"

#include <QStringList>
#include <functional>

namespace pelorin {

// The model part of building the photo block: the photo table's records, read by
// WalkFolderReader's rules, and the thumbnails, in photo file list order.
class PhotoScanner {
public:
    using PhotoReady = std::function<void(int index, DecodedPhoto &&thumbnail)>;
    using PhotoRefused = ThumbnailBatchDecoder::Refusal;
    // Asked before each photo is handed over and while a slow one decodes: true stops the
    // decoding.
    using Cancelled = std::function<bool()>;

    // Removes what a cut-short save left in folder (AtomicFileWriter::removeLeftovers).
    // The table starts with settings, which the pages read may replace. Then for each photo n of
    // photoFiles (bare names in folder), in order: appends its record with its page data
    // (WalkFolderReader) and hands the thumbnail to photoReady. A photo that cannot be decoded gets
    // its record and page data all the same, goes to photoRefused instead of photoReady and into
    // the result's refusals, and the scan goes on. Once cancelled says so, no further photo is
    // decoded or handed over; the photos not handed over still get their records and page data
    // (so that no link to them is lost), without a picture, and the result is marked cancelled.
    // Decoding runs on all cores; the callbacks run on the caller's thread. decode, when given,
    // makes the thumbnails instead of the JPEG decoder. Throws FileError when folder cannot be
    // read.
    static ScanResult scan(const QString &folder, const QStringList &photoFiles,
                           const QStringList &pageFiles, const WindowSettings &settings,
                           const PhotoReady &photoReady,
                           const ThumbnailBatchDecoder::Progress &progress = {},
                           const PhotoRefused &photoRefused = {},
                           const ThumbnailBatchDecoder::Decode &decode = {},
                           const Cancelled &cancelled = {});

    // The message that names the photos a scan could not open; empty when it opened all.
    static QString refusalMessage(const ScanResult &result, int photoCount);
};

} // namespace pelorin
