// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "FolderLock.h"

#include <QObject>
#include <functional>

class QWidget;

namespace pelorin {

class WalkDocument;

// Holds the lock of the folder the window works on, and asks what to do when another
// window or process holds it: open the folder only to look at it (every save refused),
// open it all the same, or not at all.
class FolderLockKeeper : public QObject {
    Q_OBJECT
public:
    enum class Answer { ReadOnly, Anyway, Cancel };
    using Ask = std::function<Answer(const QString &question)>;

    FolderLockKeeper(WalkDocument &document, QWidget &window);

    // Replaces the message box (tests answer it themselves).
    void setAsk(Ask ask) { m_ask = std::move(ask); }

    // Before folder is loaded: locks it, or asks when it is held elsewhere. True when the
    // load may go on; the document is then read-only when so answered, and writable
    // otherwise.
    bool claim(const QString &folder);
    const FolderLock &lock() const { return m_lock; }

    // The question, naming the folder and, when known, who holds it.
    static QString questionText(const QString &folder, const QString &holder);

private:
    Answer askInBox(const QString &question);
    // The window's title says when it only shows the folder.
    void setReadOnly(bool readOnly);

    WalkDocument &m_document;
    QWidget &m_window;
    FolderLock m_lock;
    Ask m_ask;
};

} // namespace pelorin
