// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"
#include "ThumbnailBatchDecoder.h"

#include <QObject>
#include <QStringList>

namespace pelorin {

class WalkDocument;

// Loads a folder into the walk document: empties it, scans the photos (PhotoScanner) and
// hands the result to the document. Whatever shows the scan follows its signals; a photo
// that cannot be opened, or a scan stopped early, still loads every photo it got and
// reports the rest when it finishes.
class FolderLoader : public QObject {
    Q_OBJECT
public:
    // What a load did not bring in.
    struct Outcome {
        QStringList refused; // photos that could not be opened, bare names
        QStringList damaged; // photos shown only as far as they could be read
        QStringList skipped; // photos the listing could not take, as given to load()
        // The error to tell the user: the refused photos named with their reasons and the
        // pages whose settings were not taken, or why the folder could not be read; empty
        // when none.
        QString failure;
        bool cancelled = false;
    };

    explicit FolderLoader(WalkDocument &document, QObject *parent = nullptr);

    // Where the thumbnails come from (the JPEG decoder unless set); called on the scan's
    // worker threads.
    void setDecode(ThumbnailBatchDecoder::Decode decode) { m_decode = std::move(decode); }

    // Empties the document, then scans photoFiles and pageFiles (bare names in folder, as
    // listed; skipped are the photos the listing left out) and loads what it got. Runs to
    // its end inside the call; events other than user input are processed as it goes, so
    // that the window keeps repainting. Returns what finished tells.
    Outcome load(const QString &folder, const QStringList &photoFiles, const QStringList &pageFiles,
                 const QStringList &skipped = {});
    // Stops a load under way after the photos delivered so far; they are loaded, and the
    // photos not reached keep their records and page data without a picture.
    void cancel() { m_cancelled = true; }
    // A load is under way (its events are being processed).
    bool isLoading() const { return m_loading; }
    const WalkDocument &document() const { return m_document; }

signals:
    void started(int total);
    // The thumbnail of photo index (photoFile), in index order.
    void photoLoaded(int index, const QString &photoFile, const pelorin::DecodedPhoto &thumbnail);
    // A photo that could not be opened, in its turn.
    void photoRefused(int index, const QString &photoFile);
    void progressed(int done, int total);
    // The document holds the work of the folder now.
    void finished(const pelorin::FolderLoader::Outcome &outcome);

private:
    WalkDocument &m_document;
    ThumbnailBatchDecoder::Decode m_decode;
    bool m_cancelled = false;
    bool m_loading = false;
};

} // namespace pelorin
