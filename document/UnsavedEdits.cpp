// SPDX-License-Identifier: GPL-3.0-or-later
#include "UnsavedEdits.h"

#include "LinkIndexResolver.h"
#include "TextFlag.h"
#include "WalkDocument.h"

#include <QHash>

namespace pelorin {

UnsavedEdits UnsavedEdits::take(const WalkDocument &document) {
    UnsavedEdits edits;
    const PhotoTable &table = document.table();
    for (int i = 0; i < table.count(); ++i) {
        if (isOn(table.at(i).Modified))
            edits.m_kept.push_back({table.at(i), document.saveChecker().entry(i)});
    }
    return edits;
}

QStringList UnsavedEdits::restore(WalkDocument &document) const {
    // Worked out on a copy: the document changes only through its own verbs.
    PhotoTable table = document.table();
    QHash<QString, int> photoByFile;
    for (int i = 0; i < table.count(); ++i)
        photoByFile.insert(table.at(i).PhotoFile, i);
    QStringList gone;
    std::vector<int> restored;
    for (const Kept &kept : m_kept) {
        const auto found = photoByFile.constFind(kept.record.PhotoFile);
        if (found == photoByFile.cend()) {
            gone << kept.record.PhotoFile;
            continue;
        }
        table.at(*found) = kept.record;
        document.saveChecker().setEntry(*found, kept.known);
        restored.push_back(*found);
    }
    // The indices stored with the links were those of the listing before.
    LinkIndexResolver::repair(table);
    // Put back as they are (the page flag as the folder has it now): the views hear of each.
    for (const int photo : restored) {
        PhotoSnapshot edited = document.snapshot(photo);
        edited.record = table.at(photo);
        document.restore(edited);
    }
    return gone;
}

} // namespace pelorin
