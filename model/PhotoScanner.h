// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "PhotoTable.h"
#include "ThumbnailBatchDecoder.h"

#include <QStringList>
#include <functional>

namespace pelorin {

// The model part of building the photo block: the photo table's records, the pairing of
// photos with their pages and the thumbnails, in photo file list order.
class PhotoScanner {
public:
    using PhotoReady = std::function<void(int index, DecodedPhoto &&thumbnail)>;
    using PhotoRefused = ThumbnailBatchDecoder::Refusal;
    // Asked before each photo is handed over and while a slow one decodes: true stops the
    // decoding.
    using Cancelled = std::function<bool()>;

    // Removes what a cut-short save left in folder (AtomicFileWriter::removeLeftovers).
    // Empties table, then for each photo n of photoFiles (bare names in folder): appends a
    // blank record with PhotoFile n; for every entry of pageFiles with the same page base
    // name (letter case kept; every entry counts, not only the first) sets HasPage "1" and
    // reads the page's data block (pairWithPages); then hands the thumbnail to photoReady.
    // A photo that cannot be decoded gets its record and page data all the same, goes to
    // photoRefused instead of photoReady, and the scan goes on. Once every record is in,
    // the links' photo indices are found again from their page names (LinkIndexResolver)
    // and the pages whose photo is gone are noted in table; then a FileError naming every
    // refused photo with its reason is thrown. Decoding runs on all cores; the callbacks run on the
    // caller's thread. decode, when given, makes the thumbnails instead of the JPEG decoder.
    // Once cancelled says so, no further photo is decoded or handed over; the photos not
    // handed over still get their records and page data (so that no link to them is lost)
    // and the scan returns false. True when every photo was handed over.
    static bool scan(const QString &folder, const QStringList &photoFiles,
                     const QStringList &pageFiles, PhotoTable &table, const PhotoReady &photoReady,
                     const ThumbnailBatchDecoder::Progress &progress = {},
                     const PhotoRefused &photoRefused = {},
                     const ThumbnailBatchDecoder::Decode &decode = {},
                     const Cancelled &cancelled = {});

    // Pairs record index of table, whose PhotoFile is set, with the pages listed under its
    // page base name: pages is how many there are (pageCountsByBaseName). With any, sets
    // HasPage "1" and reads the page's data block once per entry; a page that cannot be
    // read whole keeps what was read before the fault and is noted as the photo's page
    // fault.
    static void pairWithPages(const QString &folder, int index, int pages, PhotoTable &table);
};

} // namespace pelorin
