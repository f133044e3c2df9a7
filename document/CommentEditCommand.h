// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordEditCommand.h"

namespace pelorin {

// Typing in the comment box: one step per photo while the typing goes on, however many
// keys it took.
class CommentEditCommand : public RecordEditCommand {
public:
    CommentEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                       const PhotoSnapshot &after);

    static constexpr int Id = 1;

    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;
};

} // namespace pelorin
