// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QAction;
class QStatusBar;

namespace pelorin {

class WalkDocument;

// The command "Обратная ссылка" (Ctrl+R): after a drop links photo A to B, or when a one-way
// link is chosen in the walk check, it links B back to A in the opposite direction. The
// status bar offers it, and tells each return link the document adds, also those the setting
// AlwaysAddReturnLinks adds at every drop. The offer, or the reason there is none, follows
// the document: an undo that takes back the link withdraws it.
class ReturnLinkOffer : public QObject {
    Q_OBJECT
public:
    // action is the command, enabled while a return link is offered.
    ReturnLinkOffer(WalkDocument &document, QStatusBar &statusBar, QAction &action);

    QAction *action() const { return m_action; }

    // Offers the return link of photo's link in direction, when one can be added; else the
    // command's tool tip and the status bar say why not (not when the pair already goes
    // both ways).
    void offer(int photo, int direction);
    // Forgets the offer, as after a new scan the photo indexes mean other photos.
    void withdraw();
    // Adds the offered return link and says so; returns the photo that got it, or -1 when
    // nothing could be added.
    int addReturnLink();

private:
    // The command's tool tip, with the reason it is off when there is one.
    QString hint(const QString &reason) const;
    // The command on when the link considered can have its return link, else off and saying
    // why in its tool tip.
    void showVerdict(const QString &reason, bool canAdd);
    // After a change of the document: the link considered is judged again, and forgotten,
    // with the status bar's word on it, when it is gone or leads elsewhere now.
    void recheck();
    // Tells message in the status bar, as the offer's own word.
    void say(const QString &message);
    // Says that target's opposite direction now leads back to photo.
    void announce(int photo, int direction, int target);

    WalkDocument &m_document;
    QStatusBar &m_statusBar;
    QAction *m_action;
    // The link considered, offered or refused, and the photo it led to then.
    int m_photo = -1;
    int m_direction = -1;
    QString m_target;
    QString m_said;
};

} // namespace pelorin
