// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace pelorin {

class MainWindow;
class SuggestionReviewWidget;

// The command "Предложить связи…": proposes the links of the folder's
// photos, or of the photos chosen together in the photo block or on the map when there are
// two or more, from their capture time, GPS and compass and shows them for review in the
// lower pane.
class SuggestionTools : public QObject {
    Q_OBJECT
public:
    explicit SuggestionTools(MainWindow &window);

    SuggestionReviewWidget *reviewView() const { return m_review; }

    // Reads the photos' EXIF blocks and shows what they suggest.
    void suggestLinks();

private:
    // The current photo's empty cells show what is proposed for them.
    void showProposalsInCells();
    // The photo block and the map choose photos through the document and show its choice.
    void connectSelection();

    MainWindow &m_window;
    SuggestionReviewWidget *m_review;
};

} // namespace pelorin
