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
