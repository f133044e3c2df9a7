// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSuggestion.h"
#include "PageSaveChecker.h"
#include "PhotoSnapshot.h"
#include "ScanResult.h"

#include <QObject>
#include <QSize>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace pelorin {

// The work on one folder, whatever shows it: the photo table, the folder it belongs to,
// the head and tail templates, each photo's picture size, the page text, the walk's start
// photo, the current photo and the undo history of the edits. Nothing outside changes them
// but through its verbs; every view redraws from its signals. Its verbs are the edits; each keeps a
// record's links consistent (LinkOn, LinkPhoto, LinkPage, LinkTitle), marks the photo modified,
// pushes itself as a step of the history and says what changed. Verbs taking a photo index throw
// IndexError for one outside the table, before anything changes.
class WalkDocument : public QObject {
    Q_OBJECT
public:
    enum class Option { InvertBorder, UseScript, ShowNavPanel, ShowComment };
    enum class Stretch { Vertical, Horizontal };

    explicit WalkDocument(QObject *parent = nullptr);
    ~WalkDocument() override;

    // Every edit of the work, as steps to undo and redo; emptied by clear() and load(), but
    // for a new listing between keepHistory() and resumeHistory().
    QUndoStack &history() const { return *m_history; }

    // The records as they stand; they change only through the verbs below and load().
    const PhotoTable &table() const { return m_scan.table; }
    // The work as the scan of the folder gave it, with the edits made since.
    const ScanResult &work() const { return m_scan; }
    const PhotoRecord &record(int photo) const { return m_scan.table.at(photo); }
    const WindowSettings &settings() const { return m_scan.table.settings(); }

    // The folder the table was built from: pages are written there. Empty until loaded.
    QString folder() const { return m_folder; }
    // Empties the table, the history and forgets the folder, as before a scan; the settings
    // and the current photo stay.
    void clear();
    // The work of folder as a scan found it, in place of the work before; the current photo
    // stays as it is.
    void load(const QString &folder, ScanResult scan);
    // The folder is listed anew next (clear(), then load()): the history is kept through it,
    // to find its photos again by file name in resumeHistory(). While the table is empty
    // the folder is too, and nothing may be undone.
    void keepHistory();
    // After the new listing and the unsaved edits put back: the steps of the history now
    // name their photos at their new indexes. When a step names a photo that is gone, or
    // one whose record is no longer the one the history left it at (its page was read
    // again), the history is emptied instead and true is returned.
    bool resumeHistory();
    // What the status bar adds when resumeHistory() or reloadPage() emptied the history.
    static QString historyDroppedText();
    // Between keepHistory() and resumeHistory(), with steps kept: no step may be undone or
    // redone.
    bool isKeepingHistory() const { return m_kept.has_value(); }

    // The scan gave photo a picture (a thumbnail and a size): it can be opened.
    bool hasPicture(int photo) const { return m_scan.hasPicture(photo); }
    // The size a photo's picture has on its page and in the preview (ScanResult); a photo
    // without a picture is laid out at the size of the empty preview.
    QSize pictureSize(int photo) const { return m_scan.pictureSize(photo); }
    // Photo's link areas over its picture, where its page puts them and the preview shows
    // them, whatever size the preview is drawn at.
    LinkAreas linkAreas(int photo) const;
    // The picture size the preview is laid out for: the current photo's; with none open,
    // that of the photo open last (the empty preview's, ScanResult::NoPictureSize, before
    // any), as the preview keeps it.
    // The navigator code frames pages of this size.
    QSize previewSize() const { return m_previewSize; }

    const QStringList &headTemplate() const { return m_headTemplate; }
    const QStringList &tailTemplate() const { return m_tailTemplate; }
    void setHeadTemplate(const QStringList &lines);
    void setTailTemplate(const QStringList &lines);

    // The photo the walk begins with, -1 for none; a folder loaded starts with the one
    // remembered in it (WalkStartFile), if it still holds that photo.
    int startPhoto() const { return m_startPhoto; }
    void setStartPhoto(int photo);
    // The user's choice of the start: setStartPhoto, remembered in the folder. Returns an
    // empty text, or why it could not be remembered (the start holds for this run all the
    // same). Throws IndexError for a photo outside the table.
    QString markStart(int photo);

    // The photos picked out together, in the photo block or on the map, by photo index in
    // ascending order; a new folder has none.
    const std::vector<int> &selectedPhotos() const { return m_selectedPhotos; }
    // Indexes outside the table are left out.
    void setSelectedPhotos(std::vector<int> photos);

    // The photo index being edited; below 0 when no photo is current.
    int currentPhoto() const { return m_currentPhoto; }
    // A photo is open for editing: current, and one the scan gave a picture.
    bool hasOpenPhoto() const;
    // The current photo is one of the table (not none, not left over from a larger table).
    bool hasCurrentRecord() const;
    // Makes photo current (below 0: none) without showing it; the window shows it.
    void setCurrentPhoto(int photo);
    // Asks whoever shows the work to make photo current and show it, as before an undo of
    // one of its edits; nothing when it is current already.
    void reveal(int photo);

    // The edits, each a step of the history (one that changes nothing is none).
    // Links direction of photo to target's page; with AlwaysAddReturnLinks set, the return
    // link follows in the same step. Returns whether it linked: a link of a photo to its own
    // page is refused, as is a direction outside the grid, and nothing changes. Throws
    // FileError when target's file name holds a line break, which no page can carry.
    bool setLink(int photo, int direction, int target);
    // Makes the proposed links as they stand, without return links, together as one step
    // named text; returns how many it made. A link that cannot be made is left out and the
    // message of its error is put in failure.
    int setLinks(const std::vector<LinkSuggestion> &links, const QString &text, QString &failure);
    void removeLink(int photo, int direction);
    void setStretch(int photo, Stretch stretch, bool on);
    // Stores the comment with double quotes and backslashes replaced (the page script puts
    // it between double quotes); returns the stored text. Typing goes on as one step per
    // photo.
    QString setComment(int photo, const QString &text);
    static QString filterComment(const QString &text);
    // Turning the script off also turns the navigation panel and the comment off.
    void setOption(int photo, Option option, bool on);
    // The name of an option as the settings dialog shows it and the history names its step.
    static QString optionTitle(Option option);
    // The window-wide texts, accepted together as one step; the current photo is marked
    // modified, as its page carries them.
    void setSettingTexts(const QString &frameName, const QString &navLayerId,
                         const QString &commentLayerId, const QString &linkPathPrefix);
    // Settings that apply at once, are no change of a photo and no step.
    void setBorderColorIndex(int index);
    void setAlwaysAddReturnLinks(bool on);
    // Links the target of photo's direction back to photo in the opposite direction, when
    // ReturnLinkBuilder::canAdd holds, as a step; returns the target, or -1 and changes
    // nothing (also for a direction outside 0..8).
    int addReturnLink(int photo, int direction);

    // The page text of the current photo as the page pane shows it: its page as read, a
    // generated text or the user's edit.
    const QString &pageText() const { return m_pageText; }
    // The page text is the user's own: a save writes it as it stands, not a generated page,
    // until the text is generated or read again.
    bool pageTextTyped() const { return m_pageTextTyped; }
    // An edit of the page text by the user: the current photo is modified; one step per
    // photo while the editing goes on.
    void setPageText(const QString &text);
    // Longest line of a page text the page pane is given.
    static constexpr qsizetype MaxShownLineLength = 16384;
    // The page text of the current photo read from its page, empty without one; a page gone
    // since the folder was read leaves the photo without a page. Throws
    // FileError when the page cannot be read or has a line longer than MaxShownLineLength.
    void readPageText();
    // The page photo would get now, one line per element.
    QStringList generatePage(int photo) const;

    // Writes photo's page and marks it saved: the text the user typed for the current photo
    // as it stands, else a generated page when the photo is modified, not current or has no
    // page text. The record is left as it is. Returns an empty text on success, else the
    // reason naming the page.
    // Refused, with checkSave's message, when checkSave does not say Write.
    QString savePage(int photo);
    // Whether photo's page can be written now without losing what another program changed
    // (or a page written by hand), and whether its photo is still the one it was.
    PageSaveChecker::Outcome checkSave(int photo) const;
    // The user agreed to replace photo's page as it is on disk now.
    void allowOverwrite(int photo) { m_saveChecker.allowOverwrite(photo); }
    // Reads photo's record again from its page as it is on disk now (a blank record when
    // there is none): the edits not saved are dropped, the page is ours again. No undo or
    // redo may bring an earlier record of photo back: when the history holds a step of
    // photo, it is emptied, and true is returned.
    bool reloadPage(int photo);
    // The photos and pages as they were read, to tell what changed on disk since.
    PageSaveChecker &saveChecker() { return m_saveChecker; }
    const PageSaveChecker &saveChecker() const { return m_saveChecker; }
    // A folder opened only to look at: every save is refused.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    struct SaveAllResult {
        QStringList savedPages;
        QStringList failures;
    };
    // Saves every modified photo in index order.
    SaveAllResult saveAll();
    // A folder is loaded and some photo is modified.
    bool hasUnsavedWork() const;

    // Undo and redo.
    PhotoSnapshot snapshot(int photo) const;
    // Puts the record back; whether the page exists stays as it is now, and a record from
    // before the photo's last save is modified.
    void restore(const PhotoSnapshot &snapshot);
    void restoreSettings(const WindowSettings &settings);
    // Replaces the page text without marking anything: a page read, a generated text, an
    // undo.
    void showPageText(const QString &text) { putPageText(text, false); }
    // Puts back a page text as an undo or redo finds it, typed by the user or not.
    void putPageText(const QString &text, bool typed);

signals:
    void currentPhotoChanged(int photo);
    void recordChanged(int photo);
    // The table was emptied or filled anew: every index may mean another photo.
    void workReset();
    // resumeHistory() ended: the history can be undone and redone again, kept or emptied.
    void historyResumed();
    void settingsChanged();
    void pageTextChanged();
    void pageSaved(int photo);
    void revealRequested(int photo);
    void templatesChanged();
    void startPhotoChanged(int photo);
    void selectionChanged();
    // A return link was added: target's opposite direction now leads back to photo.
    void returnLinkAdded(int photo, int direction, int target);

private:
    using MakeStep =
        std::function<QUndoCommand *(const PhotoSnapshot &before, const PhotoSnapshot &after)>;
    // Makes edit (a change of photo's record) and pushes the step makeStep gives for the
    // record before and after it; an edit that changes nothing is no step.
    void editRecord(int photo, const std::function<void()> &edit, const MakeStep &makeStep);
    // The same, as a plain step named text; an undo or redo shows shownPhoto (-1: photo).
    void editRecord(int photo, const QString &text, const std::function<void()> &edit,
                    int shownPhoto = -1);
    // addReturnLink, whose undo and redo show shownPhoto (-1: the photo that gets it).
    int putReturnLink(int photo, int direction, int shownPhoto);
    // The edits themselves, without a step; putLink returns whether it linked.
    bool putLink(int photo, int direction, int target);
    void putOption(int photo, Option option, bool on);
    std::optional<PhotoSnapshot> currentSnapshot() const;
    // The record of photo, marked modified.
    PhotoRecord &edited(int photo);
    // Whether the page just written for photo shows its links to the check.
    void noteWrittenPage(int photo, const QString &page, const QStringList &lines);
    // Throws IndexError for a photo outside the table; false for a direction outside the
    // grid, which names no link.
    bool isLinkCell(int photo, int direction) const;

    ScanResult m_scan;
    QString m_folder;
    // Before a folder is loaded, photo 0 is the blank record: the operations on the current
    // photo have a record to read. A load or clear() leaves it as it is.
    int m_currentPhoto = 0;
    std::vector<int> m_saveCounts; // by photo index
    QStringList m_headTemplate;
    QStringList m_tailTemplate;
    QString m_pageText;
    bool m_pageTextTyped = false;
    int m_startPhoto = -1;
    QSize m_previewSize = ScanResult::NoPictureSize;
    std::vector<int> m_selectedPhotos;
    PageSaveChecker m_saveChecker;
    bool m_readOnly = false;
    // The work as keepHistory() found it, by photo index of the listing before.
    struct KeptWork {
        std::vector<PhotoRecord> records;
        std::vector<int> saveCounts;
    };
    std::optional<KeptWork> m_kept;
    QUndoStack *m_history;
};

} // namespace pelorin
