// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <QMap>
#include <QStringList>
#include <vector>

namespace pelorin {

// The in-memory model of the work on one folder: one record per photo, in the order of
// the photo file list, plus the window-wide settings.
class PhotoTable {
public:
    // Appends one blank record.
    void AddBlankRecord();
    // Empties the per-photo records and what was found about the folder's pages; keeps the
    // settings.
    void ClearWorkspace();

    int count() const { return static_cast<int>(m_records.size()); }

    // Record access by photo index. An index outside 0..count()-1 throws IndexError
    // naming the index, before anything is stored.
    const PhotoRecord &at(int index) const;
    PhotoRecord &at(int index);

    // LinkPhoto[direction] of a photo as an index; throws FormatError when the text is
    // not a decimal integer.
    int linkPhotoIndex(int index, int direction) const;
    // The index of the first photo whose file is named file, -1 when none is or file is empty.
    int indexOfPhoto(const QString &file) const;

    WindowSettings &settings() { return m_settings; }
    const WindowSettings &settings() const { return m_settings; }

    // A photo's page whose data block could not be read whole, so that its record does not
    // show the links the page holds.
    struct PageFault {
        QString page;            // bare page file name
        QString reason;          // the error's text, naming the file
        bool unreadable = false; // the file itself could not be read, not only its block
    };
    // Set by whoever reads the folder, cleared when the page is written anew.
    void setPageFault(int index, const PageFault &fault);
    void clearPageFault(int index);
    // By photo index, in index order.
    const QMap<int, PageFault> &pageFaults() const { return m_pageFaults; }

    // Pages read whole whose settings could not go into a page (PageSettingsChecker) and
    // were not taken, in reading order; the reason names the page and the value.
    void noteRefusedSettings(const PageFault &refusal) { m_refusedSettings << refusal; }
    const QList<PageFault> &refusedSettings() const { return m_refusedSettings; }

    // Pages of the folder that carry a data block but belong to no photo of it: their photo
    // was deleted or renamed. Bare names, in listing order.
    void setOrphanPages(const QStringList &pages) { m_orphanPages = pages; }
    const QStringList &orphanPages() const { return m_orphanPages; }

private:
    std::vector<PhotoRecord> m_records;
    QMap<int, PageFault> m_pageFaults;
    QStringList m_orphanPages;
    QList<PageFault> m_refusedSettings;
    WindowSettings m_settings;
};

} // namespace pelorin
