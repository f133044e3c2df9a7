// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsEditCommand.h"

#include "WalkDocument.h"

namespace pelorin {

SettingsEditCommand::SettingsEditCommand(WalkDocument &document, const WindowSettings &before,
                                         const WindowSettings &after,
                                         std::optional<PhotoSnapshot> photoBefore,
                                         std::optional<PhotoSnapshot> photoAfter)
    : QUndoCommand(QStringLiteral("настройка"))
    , m_document(document)
    , m_before(before)
    , m_after(after)
    , m_photoBefore(std::move(photoBefore))
    , m_photoAfter(std::move(photoAfter)) {}

bool SettingsEditCommand::remap(const std::vector<int> &newIndex) {
    std::optional<PhotoSnapshot> before = m_photoBefore;
    std::optional<PhotoSnapshot> after = m_photoAfter;
    if ((before && !before->remap(newIndex)) || (after && !after->remap(newIndex)))
        return false;
    m_photoBefore = std::move(before);
    m_photoAfter = std::move(after);
    return true;
}

void SettingsEditCommand::undo() {
    put(m_before, m_photoBefore);
}

void SettingsEditCommand::redo() {
    if (m_made) {
        m_made = false;
        return;
    }
    put(m_after, m_photoAfter);
}

void SettingsEditCommand::put(const WindowSettings &settings,
                              const std::optional<PhotoSnapshot> &photo) {
    if (photo) {
        m_document.reveal(photo->photo);
        m_document.restore(*photo);
    }
    // Only the texts: the colour and the return-link setting apply at once and are no step.
    WindowSettings now = m_document.settings();
    now.FrameName = settings.FrameName;
    now.NavLayerId = settings.NavLayerId;
    now.CommentLayerId = settings.CommentLayerId;
    now.LinkPathPrefix = settings.LinkPathPrefix;
    m_document.restoreSettings(now);
}

} // namespace pelorin
