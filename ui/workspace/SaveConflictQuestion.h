// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace pelorin {

class WalkDocument;

// Turns what the document found before a page is written (the page changed by another
// program, or written by hand) into a question: replace the page, read it again (the
// window's edits of that photo are dropped), or leave it.
class SaveConflictQuestion : public QObject {
    Q_OBJECT
public:
    enum class Answer { Overwrite, Reload, Cancel };
    using Ask = std::function<Answer(const QString &question)>;

    SaveConflictQuestion(WalkDocument &document, QWidget &window);

    // Replaces the message box (tests answer it themselves).
    void setAsk(Ask ask) { m_ask = std::move(ask); }

    // Before photo's page is written: asks when its save would lose what is on disk and
    // acts on the answer, which it returns; Overwrite also when there was nothing to ask.
    // The save may go on after Overwrite only; a save the document refuses outright (its
    // photo gone or resized) goes on to be refused with its message.
    Answer resolve(int photo);

    static QString questionText(const QString &finding);

private:
    Answer askInBox(const QString &question);

    WalkDocument &m_document;
    QWidget &m_window;
    Ask m_ask;
};

} // namespace pelorin
