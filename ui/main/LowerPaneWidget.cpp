// SPDX-License-Identifier: GPL-3.0-or-later
#include "LowerPaneWidget.h"

#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "WalkDocument.h"

#include <QPlainTextEdit>

namespace pelorin {

LowerPaneWidget::LowerPaneWidget(WalkDocument &document, QWidget *parent)
    : QStackedWidget(parent)
    , m_document(document)
    , m_photoBlock(new PhotoBlockWidget)
    , m_navigatorPane(makeTextPane(QStringLiteral("Memo4")))
    , m_pagePane(makeTextPane(QStringLiteral("Memo3")))
    , m_headTemplatePane(makeTextPane(QStringLiteral("Memo1")))
    , m_tailTemplatePane(makeTextPane(QStringLiteral("Memo2"))) {
    setObjectName(QStringLiteral("Panel2"));
    // The photo block is what the pane shows at start.
    insertWidget(0, m_photoBlock);
    setCurrentWidget(m_photoBlock);

    // The template panes show the document's templates and edit them.
    const auto showTemplates = [this] {
        for (const auto &[pane, lines] :
             {std::pair{m_headTemplatePane, m_document.headTemplate()},
              std::pair{m_tailTemplatePane, m_document.tailTemplate()}}) {
            if (PageTextFile::splitLines(pane->toPlainText()) != lines)
                pane->setPlainText(lines.join(QLatin1Char('\n')));
        }
    };
    showTemplates();
    connect(&m_document, &WalkDocument::templatesChanged, this, showTemplates);
    connect(m_headTemplatePane, &QPlainTextEdit::textChanged, this, [this] {
        m_document.setHeadTemplate(PageTextFile::splitLines(m_headTemplatePane->toPlainText()));
    });
    connect(m_tailTemplatePane, &QPlainTextEdit::textChanged, this, [this] {
        m_document.setTailTemplate(PageTextFile::splitLines(m_tailTemplatePane->toPlainText()));
    });
    // The page pane shows the page text; typing in it is the link editor's to handle.
    connect(&m_document, &WalkDocument::pageTextChanged, this, [this] {
        if (m_pagePane->toPlainText() != m_document.pageText())
            m_pagePane->setPlainText(m_document.pageText());
    });
}

QPlainTextEdit *LowerPaneWidget::makeTextPane(const QString &name) {
    auto *pane = new QPlainTextEdit;
    pane->setObjectName(name);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pane->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixedPitch(QStringLiteral("Courier"));
    fixedPitch.setStyleHint(QFont::Monospace);
    fixedPitch.setFixedPitch(true);
    fixedPitch.setPixelSize(11);
    pane->setFont(fixedPitch);
    addWidget(pane);
    return pane;
}

void LowerPaneWidget::addView(QWidget *view) {
    addWidget(view);
}

void LowerPaneWidget::showView(QWidget *view) {
    setCurrentWidget(view);
}

void LowerPaneWidget::showPhotoBlock() {
    setCurrentWidget(m_photoBlock);
}

void LowerPaneWidget::hideTextPanes() {
    const QWidget *shown = currentWidget();
    for (const QPlainTextEdit *pane :
         {m_navigatorPane, m_pagePane, m_headTemplatePane, m_tailTemplatePane})
        if (shown == pane)
            showPhotoBlock();
}

bool LowerPaneWidget::showsPhotoBlock() const {
    return currentWidget() == m_photoBlock;
}

QList<QWidget *> LowerPaneWidget::views() const {
    QList<QWidget *> all;
    for (int i = 0; i < count(); ++i)
        all << widget(i);
    return all;
}

} // namespace pelorin
