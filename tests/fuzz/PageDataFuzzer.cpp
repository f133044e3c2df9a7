// SPDX-License-Identifier: GPL-3.0-or-later
// Any page file: reading its data block fails only with our error; a block read whole,
// regenerated into a page and written, reads back to the same record and settings.
#include "Error.h"
#include "LinkAreaLayout.h"
#include "PageDataBlock.h"
#include "PageGenerator.h"
#include "PageTemplates.h"
#include "PageTextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

using namespace pelorin;

namespace {

// What a scan reads from the page of photo "p.jpg" in folder, or false.
bool readPage(const QString &folder, PhotoTable &table) {
    table.ClearWorkspace();
    table.AddBlankRecord();
    table.at(0).PhotoFile = QStringLiteral("p.jpg");
    try {
        PageDataBlock::ReadPageData(folder, QStringLiteral("p.jpg"), 0, table);
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QTemporaryDir folder;
    const QString page = QDir(folder.path()).filePath(QStringLiteral("p.htm"));
    {
        QFile file(page);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    PhotoTable first;
    if (!readPage(folder.path(), first))
        return 0;

    const PhotoRecord &record = first.at(0);
    const QSize previewSize(636, 476);
    PageTextFile::writeLines(
        page, PageGenerator::GeneratePage(PageTemplates::startUpHead(), PageTemplates::startTail(),
                                          record, first.settings(), previewSize,
                                          recordLinkAreas(record, previewSize)));
    PhotoTable second;
    if (!readPage(folder.path(), second) || !(second.at(0) == record) ||
        !(second.settings() == first.settings()))
        std::abort();
    return 0;
}
