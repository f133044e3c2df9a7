#include "PhotoScanner.h"

#include "FileError.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "TextFlag.h"

#include <QDir>

namespace pelorin {

void PhotoScanner::scan(const QString &folder, const QStringList &photoFiles,
                        const QStringList &pageFiles, PhotoTable &table,
                        const PhotoReady &photoReady,
                        const ThumbnailBatchDecoder::Progress &progress) {
    table.ClearWorkspace();
    // Counting pages by base name keeps the pairing linear in large folders and still
    // reads a page once for every entry that matches.
    const QHash<QString, int> pagesByBaseName = pageCountsByBaseName(pageFiles);

    const QDir dir(folder);
    QStringList paths;
    paths.reserve(photoFiles.size());
    for (const QString &photo : photoFiles)
        paths << dir.filePath(photo);

    const auto addRecord = [&](int index) {
        table.AddBlankRecord();
        table.at(index).PhotoFile = photoFiles.at(index);
    };
    int delivered = 0;
    try {
        ThumbnailBatchDecoder(paths).run(
            [&](int index, DecodedPhoto &&thumbnail) {
                addRecord(index);
                pairWithPages(folder, index,
                              pagesByBaseName.value(pageBaseName(photoFiles.at(index))), table);
                photoReady(index, std::move(thumbnail));
                ++delivered;
            },
            progress);
    } catch (const FileError &) {
        // A photo that failed to decode keeps its record with its file name, but no
        // thumbnail.
        if (table.count() == delivered)
            addRecord(delivered);
        throw;
    }
}

void PhotoScanner::pairWithPages(const QString &folder, int index, int pages, PhotoTable &table) {
    if (pages > 0)
        table.at(index).HasPage = flagText(true);
    const QString photo = table.at(index).PhotoFile;
    for (int i = 0; i < pages; ++i) {
        try {
            PageDataBlock::ReadPageData(folder, photo, index, table);
        } catch (const Error &) {
            // A page without readable data keeps what was read before the fault.
        }
    }
}

} // namespace pelorin
