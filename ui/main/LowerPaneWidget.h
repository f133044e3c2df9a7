// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStackedWidget>

class QPlainTextEdit;

namespace pelorin {

class PhotoBlockWidget;
class WalkDocument;

// The lower pane Panel2: one view at a time of the photo block, the four text panes and the
// further views added to it (the walk's check and map, the proposed links). The text panes
// show the document's templates and page text.
class LowerPaneWidget : public QStackedWidget {
    Q_OBJECT
public:
    explicit LowerPaneWidget(WalkDocument &document, QWidget *parent = nullptr);

    PhotoBlockWidget *photoBlock() const { return m_photoBlock; }
    QPlainTextEdit *headTemplatePane() const { return m_headTemplatePane; }
    QPlainTextEdit *tailTemplatePane() const { return m_tailTemplatePane; }
    QPlainTextEdit *pagePane() const { return m_pagePane; }
    QPlainTextEdit *navigatorPane() const { return m_navigatorPane; }

    // A further view, shown only when asked for.
    void addView(QWidget *view);
    // Brings view, one of the pane's own, to the front.
    void showView(QWidget *view);
    void showPhotoBlock();
    // The photo block instead of a text pane; a further view stays.
    void hideTextPanes();
    bool showsPhotoBlock() const;
    // Every view, the photo block first, then the text panes and the further views.
    QList<QWidget *> views() const;

private:
    QPlainTextEdit *makeTextPane(const QString &name);

    WalkDocument &m_document;
    PhotoBlockWidget *m_photoBlock;     // ScrollBox1
    QPlainTextEdit *m_navigatorPane;    // Memo4
    QPlainTextEdit *m_pagePane;         // Memo3
    QPlainTextEdit *m_headTemplatePane; // Memo1
    QPlainTextEdit *m_tailTemplatePane; // Memo2
};

} // namespace pelorin
