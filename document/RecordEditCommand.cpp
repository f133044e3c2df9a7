// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordEditCommand.h"

#include "WalkDocument.h"

namespace pelorin {

RecordEditCommand::RecordEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                                     const PhotoSnapshot &after, const QString &text,
                                     int shownPhoto)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(before)
    , m_after(after)
    , m_shownPhoto(shownPhoto < 0 ? after.photo : shownPhoto) {}

bool RecordEditCommand::remap(const std::vector<int> &newIndex) {
    PhotoSnapshot before = m_before;
    PhotoSnapshot after = m_after;
    PhotoSnapshot shown{m_shownPhoto, {}, 0};
    if (!before.remap(newIndex) || !after.remap(newIndex) || !shown.remap(newIndex))
        return false;
    m_before = before;
    m_after = after;
    m_shownPhoto = shown.photo;
    return true;
}

void RecordEditCommand::undo() {
    m_document.reveal(m_shownPhoto);
    m_document.restore(m_before);
}

void RecordEditCommand::redo() {
    if (m_made) {
        m_made = false;
        return;
    }
    m_document.reveal(m_shownPhoto);
    m_document.restore(m_after);
}

} // namespace pelorin
