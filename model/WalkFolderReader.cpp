// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkFolderReader.h"

#include "FolderListing.h"
#include "FormatError.h"
#include "LinkIndexResolver.h"
#include "OrphanPageFinder.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "TextFlag.h"

namespace pelorin {

WalkFolderReader::WalkFolderReader(const QString &folder, const QStringList &photoFiles,
                                   const QStringList &pageFiles, PhotoTable &table)
    : m_folder(folder)
    , m_photoFiles(photoFiles)
    , m_pageFiles(pageFiles)
    // Counting pages by base name keeps the pairing linear in large folders and still
    // reads a page once for every entry that matches.
    , m_pagesByBaseName(pageCountsByBaseName(pageFiles))
    , m_table(table) {
    FolderListing::checkReadable(folder);
    m_table.ClearWorkspace();
}

void WalkFolderReader::addRecord() {
    const int index = m_table.count();
    const QString &photo = m_photoFiles.at(index);
    m_table.AddBlankRecord();
    m_table.at(index).PhotoFile = photo;
    readPages(m_folder, index, m_pagesByBaseName.value(pageBaseName(photo)), m_table);
}

void WalkFolderReader::readPages(const QString &folder, int index, int pages, PhotoTable &table) {
    const QString photo = table.at(index).PhotoFile;
    if (pages > 0)
        table.at(index).HasPage = flagText(true);
    for (int i = 0; i < pages; ++i) {
        // A page without readable data keeps what was read before the fault; the fault is
        // kept too, as the record then does not show the page's links.
        try {
            PageDataBlock::ReadPageData(folder, photo, index, table);
        } catch (const FormatError &error) {
            table.setPageFault(index, {pageFileName(photo), error.message(), false});
        } catch (const Error &error) {
            table.setPageFault(index, {pageFileName(photo), error.message(), true});
        }
    }
}

void WalkFolderReader::finish() {
    LinkIndexResolver::repair(m_table);
    m_table.setOrphanPages(OrphanPageFinder::find(m_folder, m_photoFiles, m_pageFiles));
}

void WalkFolderReader::read(const QString &folder, PhotoTable &table, const QString &photoMask,
                            const QString &pageMask) {
    WalkFolderReader reader(folder, FolderListing::list(folder, photoMask),
                            FolderListing::list(folder, pageMask), table);
    while (table.count() < reader.m_photoFiles.size())
        reader.addRecord();
    reader.finish();
}

} // namespace pelorin
