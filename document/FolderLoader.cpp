// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLoader.h"

#include "Error.h"
#include "PhotoScanner.h"
#include "WalkDocument.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace pelorin {

FolderLoader::FolderLoader(WalkDocument &document, QObject *parent)
    : QObject(parent)
    , m_document(document) {}

FolderLoader::Outcome FolderLoader::load(const QString &folder, const QStringList &photoFiles,
                                         const QStringList &pageFiles, const QStringList &skipped) {
    m_cancelled = false;
    m_loading = true;
    const auto loaded = qScopeGuard([this] { m_loading = false; });
    // The views drop the old photos before the new ones come.
    m_document.clear();
    emit started(int(photoFiles.size()));
    Outcome outcome;
    outcome.skipped = skipped;
    ScanResult scan;
    scan.table.settings() = m_document.settings();
    try {
        scan = PhotoScanner::scan(
            folder, photoFiles, pageFiles, m_document.settings(),
            [&](int index, DecodedPhoto &&thumbnail) {
                emit photoLoaded(index, photoFiles.at(index), thumbnail);
            },
            [this](int done, int total) {
                emit progressed(done, total);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            },
            [&](int index, const FileError &) { emit photoRefused(index, photoFiles.at(index)); },
            m_decode, [this] { return m_cancelled; });
        QStringList failures{PhotoScanner::refusalMessage(scan, int(photoFiles.size()))};
        // Settings that could carry script into every page are named with their pages.
        for (const PhotoTable::PageFault &refusal : scan.table.refusedSettings())
            failures << refusal.reason;
        failures.removeAll(QString());
        outcome.failure = failures.join(QLatin1Char('\n'));
    } catch (const Error &error) {
        // A folder that cannot be read loads as one without photos.
        outcome.failure = error.message();
    }
    outcome.refused = scan.refused;
    outcome.damaged = scan.damaged;
    outcome.cancelled = scan.cancelled;
    m_document.load(folder, std::move(scan));
    emit finished(outcome);
    return outcome;
}

} // namespace pelorin
