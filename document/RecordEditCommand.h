// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PhotoSnapshot.h"

#include <QUndoCommand>

namespace pelorin {

class WalkDocument;

// One edit of one photo's record as a step of the undo history. The edit is made before the
// step is pushed, so an edit that throws leaves nothing on the stack; undo and redo put the
// whole record back as it stood, making the photo where the edit was made current first so
// that the user sees what changed.
class RecordEditCommand : public QUndoCommand {
public:
    // before and after are the record around an edit already made. shownPhoto is the photo
    // the user was editing, when the edit followed from one of another photo (a return
    // link); -1 for the edited photo itself.
    RecordEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                      const PhotoSnapshot &after, const QString &text, int shownPhoto = -1);

    void undo() override;
    void redo() override;

    // The photo whose record the step puts back.
    int photo() const { return m_after.photo; }
    // The photos were listed anew (PhotoSnapshot::remap); false, and nothing changes, when
    // the step's photo or the one it shows is gone.
    bool remap(const std::vector<int> &newIndex);

protected:
    WalkDocument &document() const { return m_document; }
    // Typing goes on: the step now ends where later's does.
    void extendTo(const RecordEditCommand &later) { m_after = later.m_after; }

private:
    WalkDocument &m_document;
    PhotoSnapshot m_before;
    PhotoSnapshot m_after;
    int m_shownPhoto;
    bool m_made = true; // the first redo comes with the push, after the edit was made
};

} // namespace pelorin
