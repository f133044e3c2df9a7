// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommentEditCommand.h"

#include "WalkDocument.h"

#include <QUndoStack>

namespace pelorin {

void CommentEditCommand::apply(QUndoStack &stack, WalkDocument &document, int photo,
                               const QString &text) {
    const PhotoSnapshot before = document.snapshot(photo);
    document.setComment(photo, text);
    stack.push(new CommentEditCommand(document, before, document.snapshot(photo),
                                      QStringLiteral("комментарий")));
}

bool CommentEditCommand::mergeWith(const QUndoCommand *other) {
    const auto *later = static_cast<const CommentEditCommand *>(other);
    if (later->photo() != photo())
        return false;
    extendTo(*later);
    return true;
}

} // namespace pelorin
