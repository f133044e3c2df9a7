// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSuggestion.h"

#include <QSet>
#include <QWidget>
#include <vector>

class QLabel;
class QSlider;
class QTableWidget;

namespace pelorin {

class WalkDocument;

// The lower-pane view "Предложенные связи": the links proposed from the photos' capture
// time, GPS and compass, one line each with its confidence, to accept or reject. An
// accepted proposal becomes an ordinary link through the walk document, one undo step; the
// proposals accepted together are one step too. A proposal shows while its cell is empty:
// an undo of its acceptance brings it back. A rejected proposal does not come back while
// the program runs.
class SuggestionReviewWidget : public QWidget {
    Q_OBJECT
public:
    SuggestionReviewWidget(WalkDocument &document, QWidget *parent = nullptr);

    // Shows suggestions of the document's photos, leaving out the rejected ones and those
    // whose cell holds a link by now; among is how many chosen photos they run between, 0
    // for the whole folder.
    void showSuggestions(const std::vector<LinkSuggestion> &suggestions, int among = 0);
    // The proposals on show, in their order.
    const std::vector<LinkSuggestion> &shown() const { return m_shown; }

    // The lowest confidence "Принять от" accepts, 0 to 1.
    double threshold() const;
    void setThreshold(double confidence);

    // Accepts or rejects the proposal of line row.
    void accept(int row);
    void reject(int row);
    // Accepts every proposal from the threshold up, or every one; one undo step.
    void acceptFromThreshold();
    void acceptAll();

signals:
    // A line was double-clicked: the photo to show and the cell of the proposal.
    void photoActivated(int photo, int direction);
    // The proposals on show changed.
    void shownChanged();

private:
    // Accepts the proposals of rows as one undo step named text; returns how many became
    // links.
    int acceptRows(const QList<int> &rows, const QString &text);
    QString key(const LinkSuggestion &suggestion) const;
    bool stillFree(const LinkSuggestion &suggestion) const;
    // Shows the proposals whose cells are empty now.
    void showFree();
    void fillRows();
    int selectedRow() const;
    void showThreshold();

    WalkDocument &m_document;
    std::vector<LinkSuggestion> m_proposed; // of the last proposing, less the rejected ones
    std::vector<LinkSuggestion> m_shown;
    QSet<QString> m_rejected; // by folder, photo, direction and target file
    QTableWidget *m_list;
    QSlider *m_threshold;
    QLabel *m_thresholdLabel;
    QLabel *m_status;
    bool m_accepting = false; // the lines follow the links made when all are made
};

} // namespace pelorin
