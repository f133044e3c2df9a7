// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordEditCommand.h"

namespace pelorin {

// An edit of the page text by the user: the text and the photo's modified mark, one step
// per photo while the editing goes on.
class PageTextEditCommand : public RecordEditCommand {
public:
    static constexpr int Id = 2;

    // The page text of the current photo becomes text, as a step or as part of the editing
    // step on top of stack.
    static void apply(QUndoStack &stack, WalkDocument &document, const QString &text);

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    PageTextEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                        const PhotoSnapshot &after, const QString &textBefore,
                        const QString &textAfter);

    QString m_textBefore;
    QString m_textAfter;
};

} // namespace pelorin
