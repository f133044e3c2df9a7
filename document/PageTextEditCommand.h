// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "RecordEditCommand.h"

namespace pelorin {

// An edit of the page text by the user: the text and the photo's modified mark, one step
// per photo while the editing goes on.
class PageTextEditCommand : public RecordEditCommand {
public:
    // The page text before the edit, and whether the user had typed it.
    struct TextBefore {
        QString text;
        bool typed = false;
    };

    // before and after are the record around the edit, textBefore and textAfter the page
    // text.
    PageTextEditCommand(WalkDocument &document, const PhotoSnapshot &before,
                        const PhotoSnapshot &after, const TextBefore &textBefore,
                        const QString &textAfter);

    static constexpr int Id = 2;

    void undo() override;
    void redo() override;
    int id() const override { return Id; }
    bool mergeWith(const QUndoCommand *other) override;

private:
    TextBefore m_textBefore;
    QString m_textAfter;
};

} // namespace pelorin
