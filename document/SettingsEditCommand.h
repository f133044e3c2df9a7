// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoSnapshot.h"
#include "WindowSettings.h"

#include <QUndoCommand>
#include <optional>

namespace pelorin {

class WalkDocument;

// The window-wide texts of the settings dialog, accepted together, as one step; the current
// photo, which they marked modified, comes back with them.
class SettingsEditCommand : public QUndoCommand {
public:
    // The settings around an edit already made, and the current photo's record if any.
    SettingsEditCommand(WalkDocument &document, const WindowSettings &before,
                        const WindowSettings &after, std::optional<PhotoSnapshot> photoBefore,
                        std::optional<PhotoSnapshot> photoAfter);

    void undo() override;
    void redo() override;

    // The photo whose record comes back with the settings, -1 for none.
    int photo() const { return m_photoAfter ? m_photoAfter->photo : -1; }
    // The photos were listed anew (PhotoSnapshot::remap); false, and nothing changes, when
    // the photo that comes back with the settings is gone.
    bool remap(const std::vector<int> &newIndex);

private:
    void put(const WindowSettings &settings, const std::optional<PhotoSnapshot> &photo);

    WalkDocument &m_document;
    WindowSettings m_before;
    WindowSettings m_after;
    std::optional<PhotoSnapshot> m_photoBefore;
    std::optional<PhotoSnapshot> m_photoAfter;
    bool m_made = true; // the first redo comes with the push, after the edit was made
};

} // namespace pelorin
