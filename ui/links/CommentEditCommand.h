// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordEditCommand.h"

namespace pelorin {

// Typing in the comment box: one step per photo while the typing goes on, however many
// keys it took.
class CommentEditCommand : public RecordEditCommand {
public:
    using RecordEditCommand::RecordEditCommand;

    static constexpr int Id = 1;

    // Sets photo's comment to text (filtered by the document) as a step, or as part of the
    // typing step on top of stack.
    static void apply(QUndoStack &stack, WalkDocument &document, int photo, const QString &text);

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
};

} // namespace pelorin
