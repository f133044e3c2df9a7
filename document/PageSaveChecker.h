// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FileStamp.h"

#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace pelorin {

// Decides, before a page is written, whether writing it would lose something: a page
// changed by another program since it was read or last written, a page written by hand
// (without a data block), a page whose photo is gone or was replaced by one of another
// size (its picture size and link areas would be wrong), or one whose folder or photo is no
// longer the file that was read (another folder made under the folder's name, another file
// put in the photo's place): the edits would land on another photo. It remembers the folder,
// its photos and pages as they were read, by photo index.
class PageSaveChecker {
public:
    enum class Verdict {
        Write,          // nothing is lost
        PageChanged,    // ask: overwrite, read the page again, or cancel
        HandWritten,    // ask: the page holds no data block of ours
        PhotoGone,      // refuse
        PhotoResized,   // refuse
        PhotoReplaced,  // refuse
        FolderReplaced, // refuse
    };
    struct Outcome {
        Verdict verdict = Verdict::Write;
        // Russian, naming the page or photo, a statement without a question; empty for Write.
        QString message;
        bool asks() const {
            return verdict == Verdict::PageChanged || verdict == Verdict::HandWritten;
        }
        bool refuses() const {
            return verdict == Verdict::PhotoGone || verdict == Verdict::PhotoResized ||
                   verdict == Verdict::PhotoReplaced || verdict == Verdict::FolderReplaced;
        }
    };
    // What is remembered of one photo and its page.
    struct Entry {
        std::optional<FileStamp> photo;
        std::optional<FileStamp> page;
        bool overwriteAllowed = false; // the user agreed to replace the page as it is now
    };

    // Remembers the photos and their pages in folder as they are now, by photo index.
    void noteFolder(const QString &folder, const std::vector<QString> &photoFiles);
    // The page of photo was read again or written: it is ours as it is now.
    void notePage(int photo);
    // The user agreed to replace photo's page as it is now.
    void allowOverwrite(int photo);

    const Entry &entry(int photo) const;
    void setEntry(int photo, const Entry &entry);

    // pictureSize: the size the photo's picture has on its page, invalid when unknown.
    Outcome check(int photo, const QString &photoFile, QSize pictureSize) const;
    // FolderReplaced when the folder's path leads to another folder than the one read;
    // Write otherwise (also when it leads nowhere now: a write there fails by itself).
    Outcome checkFolder() const;

private:
    QString pagePath(const QString &photoFile) const;

    QString m_folder;
    std::optional<FileStamp> m_folderStamp;
    std::vector<QString> m_photoFiles;
    std::vector<Entry> m_entries; // by photo index
};

} // namespace pelorin
