// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommentEditCommand.h"

namespace pelorin {

CommentEditCommand::CommentEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                                       const PhotoSnapshot &after)
    : RecordEditCommand(document, before, after, QStringLiteral("комментарий")) {}

bool CommentEditCommand::mergeWith(const QUndoCommand *other) {
    const auto *later = static_cast<const CommentEditCommand *>(other);
    if (later->photo() != photo())
        return false;
    extendTo(*later);
    return true;
}

} // namespace pelorin
