// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSuggestion.h"

#include <QFutureWatcher>
#include <QObject>
#include <QStringList>
#include <vector>

class QPushButton;

namespace pelorin {

class MainWindow;
class SuggestionReviewWidget;

// The command "Предложить связи…": proposes the links of the folder's
// photos, or of the photos chosen together in the photo block or on the map when there are
// two or more, from their capture time, GPS and compass and shows them for review in the
// lower pane. The photos' EXIF blocks are read and the links proposed on a worker thread;
// the window stays in use meanwhile, the status bar shows how far the reading is, and a
// button "Отмена" there stops it. The proposals are shown on the window's thread, unless
// the folder or its photos changed meanwhile.
class SuggestionTools : public QObject {
    Q_OBJECT
public:
    explicit SuggestionTools(MainWindow &window);
    ~SuggestionTools() override;

    SuggestionReviewWidget *reviewView() const { return m_review; }

    // Starts proposing; does nothing while proposing is under way.
    void suggestLinks();
    // From suggestLinks until proposingFinished.
    bool proposing() const { return m_proposing; }
    // Stops proposing: nothing is shown.
    void cancelProposing();

signals:
    // Proposing ended: its proposals are shown, or it was stopped or came too late.
    void proposingFinished();

private:
    // The current photo's empty cells show what is proposed for them.
    void showProposalsInCells();
    // The photo block and the map choose photos through the document and show its choice.
    void connectSelection();
    void showProgress(int done);
    void finishProposing();
    QStringList photoFiles() const;

    MainWindow &m_window;
    SuggestionReviewWidget *m_review;
    QPushButton *m_cancel;
    QFutureWatcher<std::vector<LinkSuggestion>> m_watcher;
    bool m_proposing = false;
    bool m_cancelled = false;
    // What proposing started from.
    QString m_folder;
    QStringList m_files;
    int m_among = 0;
};

} // namespace pelorin
