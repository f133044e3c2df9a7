// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTextEditCommand.h"

#include "WalkDocument.h"

namespace pelorin {

PageTextEditCommand::PageTextEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                                         const PhotoSnapshot &after, const TextBefore &textBefore,
                                         const QString &textAfter)
    : RecordEditCommand(document, before, after, QStringLiteral("текст страницы"))
    , m_textBefore(textBefore)
    , m_textAfter(textAfter) {}

void PageTextEditCommand::undo() {
    RecordEditCommand::undo();
    document().putPageText(m_textBefore.text, m_textBefore.typed);
}

void PageTextEditCommand::redo() {
    const bool replayed = document().pageText() != m_textAfter;
    RecordEditCommand::redo();
    if (replayed)
        document().putPageText(m_textAfter, true);
}

bool PageTextEditCommand::mergeWith(const QUndoCommand *other) {
    const auto *later = static_cast<const PageTextEditCommand *>(other);
    if (later->photo() != photo())
        return false;
    extendTo(*later);
    m_textAfter = later->m_textAfter;
    return true;
}

} // namespace pelorin
