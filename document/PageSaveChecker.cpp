// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSaveChecker.h"

#include "Error.h"
#include "JpegDecoder.h"
#include "LinkAreaLayout.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PageTextFile.h"

#include <QDir>

namespace pelorin {

namespace {

std::optional<FileStamp> pageStamp(const QString &path, QByteArray *content = nullptr) {
    // A page larger than the reader takes is told by its size.
    return FileStamp::of(path, true, PageTextFile::MaxBytes + 1, content);
}

} // namespace

void PageSaveChecker::noteFolder(const QString &folder, const std::vector<QString> &photoFiles) {
    m_folder = folder;
    m_folderStamp = FileStamp::ofEntry(folder);
    m_photoFiles = photoFiles;
    m_entries.assign(photoFiles.size(), Entry());
    const QDir dir(folder);
    for (size_t i = 0; i < photoFiles.size(); ++i) {
        m_entries[i].photo = FileStamp::of(dir.filePath(photoFiles[i]), false);
        m_entries[i].page = pageStamp(pagePath(photoFiles[i]));
    }
}

QString PageSaveChecker::pagePath(const QString &photoFile) const {
    return QDir(m_folder).filePath(pageFileName(photoFile));
}

void PageSaveChecker::notePage(int photo) {
    if (photo < 0 || size_t(photo) >= m_entries.size())
        return;
    Entry &entry = m_entries[size_t(photo)];
    entry.page = pageStamp(pagePath(m_photoFiles[size_t(photo)]));
    entry.overwriteAllowed = false;
}

void PageSaveChecker::allowOverwrite(int photo) {
    if (photo < 0 || size_t(photo) >= m_entries.size())
        return;
    notePage(photo);
    m_entries[size_t(photo)].overwriteAllowed = true;
}

const PageSaveChecker::Entry &PageSaveChecker::entry(int photo) const {
    static const Entry none;
    if (photo < 0 || size_t(photo) >= m_entries.size())
        return none;
    return m_entries[size_t(photo)];
}

void PageSaveChecker::setEntry(int photo, const Entry &entry) {
    if (photo >= 0 && size_t(photo) < m_entries.size())
        m_entries[size_t(photo)] = entry;
}

PageSaveChecker::Outcome PageSaveChecker::checkFolder() const {
    if (!m_folderStamp)
        return {};
    const std::optional<FileStamp> now = FileStamp::ofEntry(m_folder);
    if (!now || now->sameFile(*m_folderStamp))
        return {};
    return {Verdict::FolderReplaced,
            QStringLiteral("Папка %1 заменена другой папкой после того, как её прочитали "
                           "(прежнюю переместили или переименовали): страницы в неё не "
                           "записываются, правки остаются несохранёнными. Откройте папку заново.")
                .arg(m_folder)};
}

PageSaveChecker::Outcome PageSaveChecker::check(int photo, const QString &photoFile,
                                                QSize pictureSize) const {
    if (const Outcome folder = checkFolder(); folder.refuses())
        return folder;
    // A photo the folder did not have when it was read was never ours to check.
    if (photo < 0 || size_t(photo) >= m_entries.size() || m_photoFiles[size_t(photo)] != photoFile)
        return {};
    const Entry &known = m_entries[size_t(photo)];
    const QString page = pageFileName(photoFile);
    if (known.photo) {
        const QString photoPath = QDir(m_folder).filePath(photoFile);
        const std::optional<FileStamp> now = FileStamp::of(photoPath, false);
        if (!now)
            return {Verdict::PhotoGone,
                    QStringLiteral("Фотографии %1 больше нет в папке: страница %2 не сохранена, "
                                   "чтобы не оставить страницу без фотографии. Обновите папку "
                                   "(F5).")
                        .arg(photoFile, page)};
        if (!now->sameFile(*known.photo))
            return {Verdict::PhotoReplaced,
                    QStringLiteral("Фотография %1 заменена другим файлом после того, как её "
                                   "прочитали: страница %2 не сохранена, чтобы правки не достались "
                                   "другой фотографии. Обновите папку (F5).")
                        .arg(photoFile, page)};
        if (!now->sameAs(*known.photo) && pictureSize.isValid()) {
            QSize size;
            try {
                size = pagePictureSize(JpegDecoder::readSize(photoPath));
            } catch (const Error &) {
                // Unreadable now: its size is unknown, which is no size of the page.
            }
            if (size != pictureSize)
                return {
                    Verdict::PhotoResized,
                    QStringLiteral("Фотография %1 заменена снимком другого размера: страница %2 "
                                   "не сохранена, её размеры и области ссылок были бы неверны. "
                                   "Обновите папку (F5).")
                        .arg(photoFile, page)};
        }
    }
    QByteArray content;
    const std::optional<FileStamp> pageNow = pageStamp(pagePath(photoFile), &content);
    if (!pageNow)
        return {}; // none, or removed meanwhile: writing it loses nothing
    const bool ours = known.page && pageNow->sameAs(*known.page);
    if (ours && known.overwriteAllowed)
        return {};
    if (!ours && known.page)
        return {Verdict::PageChanged,
                QStringLiteral("Страница %1 изменена другой программой после того, как её "
                               "прочитали")
                    .arg(page)};
    if (!ours)
        return {Verdict::PageChanged,
                QStringLiteral("Страница %1 появилась в папке после того, как папку прочитали")
                    .arg(page)};
    if (!content.contains(PageDataBlock::Marker.toLatin1()))
        return {Verdict::HandWritten,
                QStringLiteral("В странице %1 нет данных Pelorin: похоже, она написана вручную")
                    .arg(page)};
    return {};
}

} // namespace pelorin
