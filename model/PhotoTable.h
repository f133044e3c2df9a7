#pragma once

#include "PhotoRecord.h"
#include "WindowSettings.h"

#include <vector>

namespace pelorin {

// The in-memory model of the work on one folder: one record per photo, in the order of
// the photo file list, plus the window-wide settings and the current photo.
class PhotoTable {
public:
    // Appends one blank record.
    void AddBlankRecord();
    // Empties the per-photo records; keeps the settings and CurrentPhoto.
    void ClearWorkspace();

    int count() const { return static_cast<int>(m_records.size()); }

    // Record access by photo index. An index outside 0..count()-1 throws IndexError
    // naming the index, before anything is stored.
    const PhotoRecord &at(int index) const;
    PhotoRecord &at(int index);

    // LinkPhoto[direction] of a photo as an index; throws FormatError when the text is
    // not a decimal integer.
    int linkPhotoIndex(int index, int direction) const;

    WindowSettings &settings() { return m_settings; }
    const WindowSettings &settings() const { return m_settings; }

    // Photo index being edited; below 0 when no photo is current.
    int CurrentPhoto = 0;
    bool hasCurrentPhoto() const { return CurrentPhoto >= 0; }

private:
    std::vector<PhotoRecord> m_records;
    WindowSettings m_settings;
};

} // namespace pelorin
