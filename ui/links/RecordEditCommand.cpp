// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordEditCommand.h"

#include "WalkDocument.h"

#include <QUndoStack>

namespace pelorin {

RecordEditCommand::RecordEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                                     const PhotoSnapshot &after, const QString &text)
    : QUndoCommand(text)
    , m_document(document)
    , m_before(before)
    , m_after(after) {}

void RecordEditCommand::apply(QUndoStack &stack, WalkDocument &document, int photo,
                              const QString &text, const std::function<void()> &edit) {
    const PhotoSnapshot before = document.snapshot(photo);
    edit();
    const PhotoSnapshot after = document.snapshot(photo);
    if (after != before)
        stack.push(new RecordEditCommand(document, before, after, text));
}

void RecordEditCommand::undo() {
    m_document.reveal(m_before.photo);
    m_document.restore(m_before);
}

void RecordEditCommand::redo() {
    if (m_made) {
        m_made = false;
        return;
    }
    m_document.reveal(m_after.photo);
    m_document.restore(m_after);
}

} // namespace pelorin
