// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkDocument.h"

#include "CommentEditCommand.h"
#include "Direction.h"
#include "Error.h"
#include "FileError.h"
#include "FormatError.h"
#include "LinkAreaLayout.h"
#include "LinkIndexResolver.h"
#include "PageDataBlock.h"
#include "PageGenerator.h"
#include "PageLinkChecker.h"
#include "PageNames.h"
#include "PageTemplates.h"
#include "PageTextEditCommand.h"
#include "PageTextFile.h"
#include "RecordEditCommand.h"
#include "ReturnLinkBuilder.h"
#include "SettingsEditCommand.h"
#include "TextFlag.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkStartFile.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUndoStack>

namespace pelorin {

namespace {

// The photos an undo or redo of step, or of a step made together with it, puts back a
// record of.
void addPhotosPutBack(const QUndoCommand &step, QSet<int> &photos) {
    if (const auto *edit = dynamic_cast<const RecordEditCommand *>(&step))
        photos.insert(edit->photo());
    else if (const auto *settings = dynamic_cast<const SettingsEditCommand *>(&step);
             settings && settings->photo() >= 0)
        photos.insert(settings->photo());
    for (int i = 0; i < step.childCount(); ++i)
        addPhotosPutBack(*step.child(i), photos);
}

// The photos were listed anew: step and the steps made with it name their photos by
// newIndex; false when one of them is gone.
bool remapStep(QUndoCommand &step, const std::vector<int> &newIndex) {
    if (auto *edit = dynamic_cast<RecordEditCommand *>(&step); edit && !edit->remap(newIndex))
        return false;
    if (auto *settings = dynamic_cast<SettingsEditCommand *>(&step);
        settings && !settings->remap(newIndex))
        return false;
    for (int i = 0; i < step.childCount(); ++i) {
        if (!remapStep(const_cast<QUndoCommand &>(*step.child(i)), newIndex))
            return false;
    }
    return true;
}

} // namespace

WalkDocument::WalkDocument(QObject *parent)
    : QObject(parent)
    , m_headTemplate(PageTemplates::startUpHead())
    , m_tailTemplate(PageTemplates::startTail())
    , m_history(new QUndoStack(this)) {
    // The blank record the current photo starts as.
    m_scan.table.AddBlankRecord();
}

WalkDocument::~WalkDocument() {
    // The history empties itself as it goes, after whatever its signals would reach.
    m_history->disconnect();
}

void WalkDocument::clear() {
    // The indexes of the steps would name other photos.
    if (!m_kept)
        m_history->clear();
    m_scan.table.ClearWorkspace();
    m_scan.pixelSizes.clear();
    m_folder.clear();
    m_saveCounts.clear();
    m_saveChecker = PageSaveChecker();
    showPageText(QString());
    setStartPhoto(-1);
    setSelectedPhotos({});
    emit workReset();
}

void WalkDocument::setHeadTemplate(const QStringList &lines) {
    if (lines == m_headTemplate)
        return;
    m_headTemplate = lines;
    emit templatesChanged();
}

void WalkDocument::setTailTemplate(const QStringList &lines) {
    if (lines == m_tailTemplate)
        return;
    m_tailTemplate = lines;
    emit templatesChanged();
}

void WalkDocument::setStartPhoto(int photo) {
    m_startPhoto = photo;
    emit startPhotoChanged(photo);
}

QString WalkDocument::markStart(int photo) {
    const QString file = m_scan.table.at(photo).PhotoFile;
    setStartPhoto(photo);
    try {
        if (m_folder.isEmpty())
            throw FileError(QStringLiteral("не загружена ни одна папка"));
        WalkStartFile::write(m_folder, file);
    } catch (const Error &error) {
        return QStringLiteral("Начало прогулки не запомнено: %1").arg(error.message());
    }
    return QString();
}

void WalkDocument::setSelectedPhotos(std::vector<int> photos) {
    std::erase_if(photos, [this](int photo) { return photo < 0 || photo >= m_scan.table.count(); });
    std::sort(photos.begin(), photos.end());
    photos.erase(std::unique(photos.begin(), photos.end()), photos.end());
    if (photos == m_selectedPhotos)
        return;
    m_selectedPhotos = std::move(photos);
    emit selectionChanged();
}

void WalkDocument::load(const QString &folder, ScanResult scan) {
    if (!m_kept)
        m_history->clear();
    m_scan = std::move(scan);
    // A new listing may put other photos at the same indexes.
    setSelectedPhotos({});
    m_folder = folder;
    m_saveCounts.assign(static_cast<size_t>(m_scan.table.count()), 0);
    std::vector<QString> photoFiles;
    for (int i = 0; i < m_scan.table.count(); ++i)
        photoFiles.push_back(m_scan.table.at(i).PhotoFile);
    m_saveChecker.noteFolder(folder, photoFiles);
    showPageText(QString());
    // Photos are found by name: the folder may have gained or lost some since.
    setStartPhoto(folder.isEmpty() ? -1 : m_scan.table.indexOfPhoto(WalkStartFile::read(folder)));
    emit workReset();
}

void WalkDocument::keepHistory() {
    if (m_history->count() == 0)
        return;
    KeptWork kept;
    for (int i = 0; i < m_scan.table.count(); ++i)
        kept.records.push_back(m_scan.table.at(i));
    kept.saveCounts = m_saveCounts;
    kept.saveCounts.resize(kept.records.size(), 0);
    m_kept = std::move(kept);
}

bool WalkDocument::resumeHistory() {
    if (!m_kept)
        return false;
    const KeptWork kept = std::move(*m_kept);
    m_kept.reset();
    const auto resumed = qScopeGuard([this] { emit historyResumed(); });
    std::vector<int> newIndex;
    for (size_t i = 0; i < kept.records.size(); ++i) {
        const int photo = m_scan.table.indexOfPhoto(kept.records[i].PhotoFile);
        newIndex.push_back(photo);
        // Whether a page is saved is told by the saves made since it was read.
        if (photo >= 0 && photo < int(m_saveCounts.size()))
            m_saveCounts[size_t(photo)] = kept.saveCounts[i];
    }
    QSet<int> named;
    for (int i = 0; i < m_history->count(); ++i)
        addPhotosPutBack(*m_history->command(i), named);
    bool found = true;
    for (const int photo : std::as_const(named)) {
        if (photo >= int(kept.records.size())) {
            found = false;
            break;
        }
        // The record the history left, its links to the photos as they are listed now.
        PhotoSnapshot left{photo, kept.records[size_t(photo)], 0};
        found = left.remap(newIndex) && m_scan.table.at(left.photo) == left.record;
        if (!found)
            break;
    }
    // The history owns its steps; the document owns the history.
    for (int i = 0; i < m_history->count() && found; ++i)
        found = remapStep(const_cast<QUndoCommand &>(*m_history->command(i)), newIndex);
    if (found)
        return false;
    m_history->clear();
    return true;
}

QString WalkDocument::historyDroppedText() {
    return QStringLiteral("Прежние правки отменить больше нельзя");
}

bool WalkDocument::hasOpenPhoto() const {
    // Before a folder is loaded the current photo is the blank record, which has no photo.
    return hasPicture(m_currentPhoto);
}

void WalkDocument::setCurrentPhoto(int photo) {
    m_currentPhoto = photo;
    if (hasPicture(photo))
        m_previewSize = pictureSize(photo);
    // No photo, no page text.
    if (photo < 0)
        showPageText(QString());
    emit currentPhotoChanged(photo);
}

void WalkDocument::reveal(int photo) {
    if (photo != m_currentPhoto)
        emit revealRequested(photo);
}

PhotoRecord &WalkDocument::edited(int photo) {
    PhotoRecord &record = m_scan.table.at(photo);
    record.Modified = flagText(true);
    return record;
}

bool WalkDocument::isLinkCell(int photo, int direction) const {
    m_scan.table.at(photo);
    return direction >= 0 && direction < DirectionCount;
}

bool WalkDocument::hasCurrentRecord() const {
    return m_currentPhoto >= 0 && m_currentPhoto < m_scan.table.count();
}

void WalkDocument::editRecord(int photo, const std::function<void()> &edit,
                              const MakeStep &makeStep) {
    const PhotoSnapshot before = snapshot(photo);
    edit();
    if (QUndoCommand *step = makeStep(before, snapshot(photo)))
        m_history->push(step);
}

void WalkDocument::editRecord(int photo, const QString &text, const std::function<void()> &edit,
                              int shownPhoto) {
    editRecord(photo, edit,
               [&](const PhotoSnapshot &before, const PhotoSnapshot &after) -> QUndoCommand * {
                   if (after == before)
                       return nullptr;
                   return new RecordEditCommand(*this, before, after, text, shownPhoto);
               });
}

bool WalkDocument::setLink(int photo, int direction, int target) {
    if (!isLinkCell(photo, direction)) {
        m_scan.table.at(target);
        return false;
    }
    const QString text = QStringLiteral("ссылка %1").arg(directionTitle(direction));
    const PhotoSnapshot before = snapshot(photo);
    // Made before the step opens: a link that cannot be made leaves no empty step.
    if (!putLink(photo, direction, target))
        return false;
    m_history->beginMacro(text);
    const auto closeStep = qScopeGuard([this] { m_history->endMacro(); });
    m_history->push(new RecordEditCommand(*this, before, snapshot(photo), text));
    // A return link added at once belongs to the same step, which shows the photo where the
    // link was made.
    if (settings().AlwaysAddReturnLinks)
        putReturnLink(photo, direction, photo);
    return true;
}

int WalkDocument::setLinks(const std::vector<LinkSuggestion> &links, const QString &text,
                           QString &failure) {
    int made = 0;
    m_history->beginMacro(text);
    const auto closeStep = qScopeGuard([this] { m_history->endMacro(); });
    for (const LinkSuggestion &link : links) {
        try {
            editRecord(link.photo, text,
                       [&] { made += putLink(link.photo, link.direction, link.target); });
        } catch (const Error &error) {
            failure = error.message();
        }
    }
    return made;
}

bool WalkDocument::putLink(int photo, int direction, int target) {
    const bool inGrid = isLinkCell(photo, direction);
    const QString targetFile = m_scan.table.at(target).PhotoFile;
    // The visitor would click through to the page already shown.
    if (!inGrid || target == photo)
        return false;
    if (!PageDataBlock::canHold(targetFile))
        throw FileError(QStringLiteral("Ссылка на фотографию «%1» не сделана: в имени файла есть "
                                       "перевод строки, а страница хранит каждое значение одной "
                                       "строкой. Переименуйте фотографию.")
                            .arg(QString(targetFile)
                                     .replace(QLatin1Char('\r'), u'⏎')
                                     .replace(QLatin1Char('\n'), u'⏎')));
    PhotoRecord &record = edited(photo);
    const size_t d = size_t(direction);
    record.LinkOn[d] = flagText(true);
    record.LinkPhoto[d] = QString::number(target);
    record.LinkPage[d] = pageFileName(targetFile);
    emit recordChanged(photo);
    return true;
}

void WalkDocument::removeLink(int photo, int direction) {
    if (!isLinkCell(photo, direction))
        return;
    editRecord(photo, QStringLiteral("удаление ссылки %1").arg(directionTitle(direction)), [&] {
        PhotoRecord &record = edited(photo);
        // The page name stays, unused while the link is off.
        record.LinkPhoto[size_t(direction)] = QStringLiteral("-1");
        record.LinkOn[size_t(direction)] = flagText(false);
        emit recordChanged(photo);
    });
}

void WalkDocument::setStretch(int photo, Stretch stretch, bool on) {
    const bool vertical = stretch == Stretch::Vertical;
    editRecord(photo,
               vertical ? QStringLiteral("растяжение по вертикали")
                        : QStringLiteral("растяжение по горизонтали"),
               [&] {
                   PhotoRecord &record = edited(photo);
                   (vertical ? record.StretchV : record.StretchH) = flagText(on);
                   emit recordChanged(photo);
               });
}

QString WalkDocument::filterComment(const QString &text) {
    QString filtered = text;
    return filtered.replace(QLatin1Char('"'), QLatin1Char('\''))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString WalkDocument::setComment(int photo, const QString &text) {
    PhotoRecord &record = m_scan.table.at(photo);
    editRecord(
        photo,
        [&] {
            edited(photo).PhotoComment = filterComment(text);
            emit recordChanged(photo);
        },
        [this](const PhotoSnapshot &before, const PhotoSnapshot &after) {
            return new CommentEditCommand(*this, before, after);
        });
    return record.PhotoComment;
}

QString WalkDocument::optionTitle(Option option) {
    switch (option) {
    case Option::InvertBorder:
        return QStringLiteral("Инвертировать цвет границы области");
    case Option::UseScript:
        return QStringLiteral("Подключить скрипт для навигации");
    case Option::ShowNavPanel:
        return QStringLiteral("Включить панель навигации");
    case Option::ShowComment:
        return QStringLiteral("Включить комментарий");
    }
    return QString();
}

void WalkDocument::setOption(int photo, Option option, bool on) {
    editRecord(photo, QStringLiteral("параметр «%1»").arg(optionTitle(option)),
               [&] { putOption(photo, option, on); });
}

void WalkDocument::putOption(int photo, Option option, bool on) {
    PhotoRecord &record = edited(photo);
    switch (option) {
    case Option::InvertBorder:
        record.InvertBorder = flagText(on);
        break;
    case Option::UseScript:
        record.UseScript = flagText(on);
        if (!on) {
            record.ShowNavPanel = flagText(false);
            record.ShowComment = flagText(false);
        }
        break;
    case Option::ShowNavPanel:
        record.ShowNavPanel = flagText(on);
        break;
    case Option::ShowComment:
        record.ShowComment = flagText(on);
        break;
    }
    emit recordChanged(photo);
}

std::optional<PhotoSnapshot> WalkDocument::currentSnapshot() const {
    if (!hasCurrentRecord())
        return std::nullopt;
    return snapshot(m_currentPhoto);
}

void WalkDocument::setSettingTexts(const QString &frameName, const QString &navLayerId,
                                   const QString &commentLayerId, const QString &linkPathPrefix) {
    const WindowSettings before = m_scan.table.settings();
    const std::optional<PhotoSnapshot> photoBefore = currentSnapshot();
    WindowSettings &settings = m_scan.table.settings();
    settings.FrameName = frameName;
    settings.NavLayerId = navLayerId;
    settings.CommentLayerId = commentLayerId;
    settings.LinkPathPrefix = linkPathPrefix;
    emit settingsChanged();
    if (hasCurrentRecord()) {
        edited(m_currentPhoto);
        emit recordChanged(m_currentPhoto);
    }
    m_history->push(new SettingsEditCommand(*this, before, m_scan.table.settings(), photoBefore,
                                            currentSnapshot()));
}

void WalkDocument::setBorderColorIndex(int index) {
    m_scan.table.settings().BorderColorIndex = index;
    emit settingsChanged();
}

void WalkDocument::setAlwaysAddReturnLinks(bool on) {
    m_scan.table.settings().AlwaysAddReturnLinks = on;
    emit settingsChanged();
}

int WalkDocument::addReturnLink(int photo, int direction) {
    return putReturnLink(photo, direction, -1);
}

int WalkDocument::putReturnLink(int photo, int direction, int shownPhoto) {
    // The link arrays must not be read outside the grid.
    if (!isLinkCell(photo, direction) || !ReturnLinkBuilder::canAdd(m_scan.table, photo, direction))
        return -1;
    const int target = WalkChecker::linkTarget(m_scan.table, photo, direction);
    const int back = oppositeDirection(direction);
    editRecord(
        target, QStringLiteral("обратная ссылка %1").arg(directionTitle(back)),
        [&] { putLink(target, back, photo); }, shownPhoto);
    emit returnLinkAdded(photo, direction, target);
    return target;
}

void WalkDocument::setPageText(const QString &text) {
    if (!hasCurrentRecord()) {
        m_pageText = text;
        return;
    }
    const int photo = m_currentPhoto;
    const QString textBefore = m_pageText;
    const bool typedBefore = m_pageTextTyped;
    m_pageText = text;
    editRecord(
        photo,
        [&] {
            m_pageTextTyped = true;
            edited(photo);
            emit recordChanged(photo);
        },
        [&](const PhotoSnapshot &before, const PhotoSnapshot &after) {
            return new PageTextEditCommand(*this, before, after, {textBefore, typedBefore}, text);
        });
}

void WalkDocument::putPageText(const QString &text, bool typed) {
    m_pageText = text;
    m_pageTextTyped = typed;
    emit pageTextChanged();
}

void WalkDocument::readPageText() {
    const PhotoRecord &record = m_scan.table.at(m_currentPhoto);
    QString text;
    const QString path = QDir(m_folder).filePath(pageFileName(record.PhotoFile));
    if (isOn(record.HasPage) && !QFileInfo::exists(path)) {
        // Removed by another program since the folder was read: the photo has no page now.
        m_scan.table.at(m_currentPhoto).HasPage = flagText(false);
        m_saveChecker.notePage(m_currentPhoto);
        emit recordChanged(m_currentPhoto);
    } else if (isOn(record.HasPage)) {
        const QStringList lines = PageTextFile::readLines(path);
        // A text pane lays out every line whole as it is shown: one very long line would
        // hold the window for many seconds.
        for (const QString &line : lines) {
            if (line.size() > MaxShownLineLength)
                throw FileError(QStringLiteral("Страница %1 не показана: в ней есть строка "
                                               "длиннее %2 знаков; такую страницу правят в "
                                               "текстовом редакторе")
                                    .arg(path)
                                    .arg(MaxShownLineLength));
        }
        text = lines.join(QLatin1Char('\n'));
    }
    showPageText(text);
}

LinkAreas WalkDocument::linkAreas(int photo) const {
    return recordLinkAreas(m_scan.table.at(photo), pictureSize(photo));
}

QStringList WalkDocument::generatePage(int photo) const {
    // The areas are laid out from the photo's own size and flags, as the page will carry
    // them, also when the window shows another photo.
    return PageGenerator::GeneratePage(m_headTemplate, m_tailTemplate, m_scan.table.at(photo),
                                       m_scan.table.settings(), pictureSize(photo),
                                       linkAreas(photo));
}

QString WalkDocument::savePage(int photo) {
    QString page;
    try {
        PhotoRecord &record = m_scan.table.at(photo);
        page = pageFileName(record.PhotoFile);
        if (m_folder.isEmpty())
            throw FileError(QStringLiteral("не загружена ни одна папка"));
        if (m_readOnly)
            throw FileError(QStringLiteral("папка %1 открыта только для чтения").arg(m_folder));
        const PageSaveChecker::Outcome check = checkSave(photo);
        if (check.refuses())
            return check.message;
        if (check.asks())
            return QStringLiteral("%1. Страница не сохранена.").arg(check.message);
        // Text that was never filled in would give an empty page: it is generated. Text the
        // user typed is written as it stands, whatever changed in the record.
        const bool current = photo == m_currentPhoto;
        const bool typed = current && m_pageTextTyped && !m_pageText.isEmpty();
        QStringList lines;
        if (!typed && (isOn(record.Modified) || !current || m_pageText.isEmpty())) {
            lines = generatePage(photo);
            // The current photo's text shows what is written, also when the write fails.
            if (current)
                showPageText(lines.join(QLatin1Char('\n')));
        } else {
            lines = PageTextFile::splitLines(m_pageText);
        }
        PageLinkChecker::check(m_folder, page, m_scan.table);
        PageTextFile::writeLines(QDir(m_folder).filePath(page), lines);
        m_saveChecker.notePage(photo);
        record.Modified = flagText(false);
        record.HasPage = flagText(true);
        noteWrittenPage(photo, page, lines);
        if (photo < static_cast<int>(m_saveCounts.size()))
            ++m_saveCounts[size_t(photo)];
    } catch (const Error &error) {
        if (page.isNull())
            return QStringLiteral("Страница не сохранена: %1").arg(error.message());
        return QStringLiteral("Страница %1 не сохранена: %2").arg(page, error.message());
    }
    emit recordChanged(photo);
    emit pageSaved(photo);
    return QString();
}

PageSaveChecker::Outcome WalkDocument::checkSave(int photo) const {
    const PhotoRecord &record = m_scan.table.at(photo);
    return m_saveChecker.check(photo, record.PhotoFile,
                               hasPicture(photo) ? pictureSize(photo) : QSize());
}

bool WalkDocument::reloadPage(int photo) {
    PhotoRecord &record = m_scan.table.at(photo);
    // A step of the photo would bring back what the page no longer holds. A stack gives up
    // no step but its top, so the whole history goes, before the record can change.
    QSet<int> named;
    for (int i = 0; i < m_history->count(); ++i)
        addPhotosPutBack(*m_history->command(i), named);
    const bool historyDropped = named.contains(photo);
    if (historyDropped)
        m_history->clear();
    const QString photoFile = record.PhotoFile;
    record = PhotoRecord::blank();
    record.PhotoFile = photoFile;
    m_scan.table.clearPageFault(photo);
    const bool exists = QFileInfo::exists(QDir(m_folder).filePath(pageFileName(photoFile)));
    WalkFolderReader::readPages(m_folder, photo, exists ? 1 : 0, m_scan.table);
    LinkIndexResolver::repair(m_scan.table);
    m_saveChecker.notePage(photo);
    if (photo == m_currentPhoto)
        readPageText();
    emit recordChanged(photo);
    return historyDropped;
}

void WalkDocument::noteWrittenPage(int photo, const QString &page, const QStringList &lines) {
    // Text typed into the page pane may hold no whole data block.
    PhotoRecord record;
    WindowSettings settings;
    try {
        PageDataBlock::read(lines, record, settings);
        m_scan.table.clearPageFault(photo);
    } catch (const FormatError &error) {
        m_scan.table.setPageFault(
            photo, {page, QStringLiteral("Страница %1: %2").arg(page, error.message())});
    }
}

WalkDocument::SaveAllResult WalkDocument::saveAll() {
    SaveAllResult result;
    // Every record counts, also when the photo list has changed length since the last load.
    for (int i = 0; i < m_scan.table.count(); ++i) {
        if (!isOn(m_scan.table.at(i).Modified))
            continue;
        const QString page = pageFileName(m_scan.table.at(i).PhotoFile);
        const QString failure = savePage(i);
        if (failure.isEmpty())
            result.savedPages << page;
        else
            result.failures << failure;
    }
    return result;
}

bool WalkDocument::hasUnsavedWork() const {
    // Before any folder is loaded there is nowhere to save to, so nothing to lose.
    if (m_folder.isEmpty())
        return false;
    for (int i = 0; i < m_scan.table.count(); ++i) {
        if (isOn(m_scan.table.at(i).Modified))
            return true;
    }
    return false;
}

PhotoSnapshot WalkDocument::snapshot(int photo) const {
    return {photo, m_scan.table.at(photo),
            photo < static_cast<int>(m_saveCounts.size()) ? m_saveCounts[size_t(photo)] : 0};
}

void WalkDocument::restore(const PhotoSnapshot &snapshot) {
    PhotoRecord &record = m_scan.table.at(snapshot.photo);
    const QString hasPage = record.HasPage;
    record = snapshot.record;
    record.HasPage = hasPage;
    if (snapshot.saveCount != this->snapshot(snapshot.photo).saveCount)
        record.Modified = flagText(true);
    emit recordChanged(snapshot.photo);
}

void WalkDocument::restoreSettings(const WindowSettings &settings) {
    m_scan.table.settings() = settings;
    emit settingsChanged();
}

} // namespace pelorin
