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
                        const ThumbnailBatchDecoder::Progress &progress,
                        const ThumbnailBatchDecoder::Decode &decode) {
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
    ThumbnailBatchDecoder decoder(paths);
    if (decode)
        decoder.setDecode(decode);
    try {
        decoder.run(
            [&](int index, DecodedPhoto &&thumbnail) {
                addRecord(index);
                const QString &photo = photoFiles.at(index);
                const int pages = pagesByBaseName.value(pageBaseName(photo));
                if (pages > 0)
                    table.at(index).HasPage = flagText(true);
                for (int i = 0; i < pages; ++i) {
                    try {
                        PageDataBlock::ReadPageData(folder, photo, index, table);
                    } catch (const Error &) {
                        // A page without readable data keeps what was read before the fault.
                    }
                }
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

} // namespace pelorin
