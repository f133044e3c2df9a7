// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnsavedEdits.h"

#include "Error.h"
#include "LinkIndexResolver.h"
#include "TextFlag.h"
#include "WalkDocument.h"

#include <QHash>

namespace pelorin {

namespace {

bool samePage(const std::optional<FileStamp> &before, const std::optional<FileStamp> &now) {
    if (!before || !now)
        return !before && !now;
    return before->sameAs(*now);
}

} // namespace

UnsavedEdits UnsavedEdits::take(const WalkDocument &document) {
    UnsavedEdits edits;
    const PhotoTable &table = document.table();
    for (int i = 0; i < table.count(); ++i) {
        if (isOn(table.at(i).Modified))
            edits.m_kept.push_back({table.at(i), document.saveChecker().entry(i)});
    }
    if (document.hasOpenPhoto() && document.hasCurrentRecord()) {
        const int open = document.currentPhoto();
        edits.m_openPhoto = table.at(open).PhotoFile;
        edits.m_pageText = document.pageText();
        edits.m_pageTextTyped = document.pageTextTyped();
        edits.m_openModified = isOn(table.at(open).Modified);
        edits.m_openPage = document.saveChecker().entry(open).page;
    }
    return edits;
}

UnsavedEdits::Restored UnsavedEdits::restore(WalkDocument &document) const {
    Restored restored;
    // Worked out on a copy: the document changes only through its own verbs.
    PhotoTable table = document.table();
    QHash<QString, int> photoByFile;
    for (int i = 0; i < table.count(); ++i)
        photoByFile.insert(table.at(i).PhotoFile, i);
    std::vector<int> kept;
    for (const Kept &edit : m_kept) {
        const auto found = photoByFile.constFind(edit.record.PhotoFile);
        if (found == photoByFile.cend()) {
            restored.lostEdits << edit.record.PhotoFile;
            continue;
        }
        table.at(*found) = edit.record;
        // The page as it was read, to ask before what another program wrote is replaced; the
        // photo as the new listing found it, which the window shows now.
        PageSaveChecker::Entry known = edit.known;
        known.photo = document.saveChecker().entry(*found).photo;
        document.saveChecker().setEntry(*found, known);
        kept.push_back(*found);
    }
    // The indices stored with the links were those of the listing before.
    LinkIndexResolver::repair(table);
    // Put back as they are (the page flag as the folder has it now): the views hear of each.
    for (const int photo : kept) {
        PhotoSnapshot edited = document.snapshot(photo);
        edited.record = table.at(photo);
        document.restore(edited);
    }
    if (!m_openPhoto.isEmpty() && !reopen(document, restored.failure))
        restored.closedPhoto = m_openPhoto;
    return restored;
}

bool UnsavedEdits::reopen(WalkDocument &document, QString &failure) const {
    const int photo = document.table().indexOfPhoto(m_openPhoto);
    // A photo the new listing could not load has no picture to edit on.
    if (photo < 0 || !document.hasPicture(photo))
        return false;
    document.setCurrentPhoto(photo);
    if (m_pageTextTyped || m_openModified ||
        samePage(m_openPage, document.saveChecker().entry(photo).page)) {
        document.putPageText(m_pageText, m_pageTextTyped);
        return true;
    }
    // Changed by another program, and nothing of the window's is lost by reading it.
    try {
        document.readPageText();
    } catch (const Error &error) {
        failure = error.message();
    }
    return true;
}

} // namespace pelorin
