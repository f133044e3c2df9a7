// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkPanelWidget.h"

#include "DirectionCellWidget.h"
#include "FormatError.h"
#include "PhotoBlockWidget.h"
#include "TextFlag.h"
#include "WalkDocument.h"
#include "WidgetBuilder.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pelorin {

namespace {

const char *const CellPanelNames[DirectionCount] = {
    "PanelUpLeft", "PanelUp",       "PanelUpRight", "PanelLeft",     "PanelForward",
    "PanelRight",  "PanelDownLeft", "PanelDown",    "PanelDownRight"};

} // namespace

LinkPanelWidget::LinkPanelWidget(QWidget *parent)
    : QWidget(parent)
    , m_boxes(WidgetBuilder::panel(QStringLiteral("Panel10"), this))
    , m_titleEdit(new QLineEdit(m_boxes))
    , m_titleLabel(new QLabel(QStringLiteral("Ссылка:"), m_boxes))
    , m_commentEdit(new QLineEdit(CommentPlaceholder, m_boxes))
    , m_grid(WidgetBuilder::panel(QStringLiteral("Panel11"), this)) {
    setObjectName(QStringLiteral("Panel4"));
    m_boxes->setFixedHeight(49);
    m_titleEdit->setObjectName(QStringLiteral("Edit1"));
    m_titleEdit->setGeometry(3, 2, 157, 21);
    // The box shows the name of the chosen cell's link, which nothing else says.
    m_titleLabel->setObjectName(QStringLiteral("TitleLabel"));
    m_titleLabel->setBuddy(m_titleEdit);
    m_titleEdit->setToolTip(QStringLiteral("Название ссылки выбранной клетки: подсказка над её "
                                           "областью на странице"));
    m_commentEdit->setObjectName(QStringLiteral("Edit4"));
    m_commentEdit->setGeometry(2, 24, 159, 21);
    m_commentEdit->setEnabled(false);

    for (int d = 0; d < DirectionCount; ++d) {
        auto *panel = new QFrame(m_grid);
        panel->setObjectName(QLatin1String(CellPanelNames[d]));
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        auto *cell = new DirectionCellWidget(panel);
        cell->setObjectName(QStringLiteral("ImgHref%1").arg(d));
        auto *fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(cell);
        m_cellPanels[d] = panel;
        m_cells[d] = cell;
    }

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(m_boxes);
    stack->addWidget(m_grid, 1);
}

void LinkPanelWidget::arrange() {
    // Both boxes start 2 pixels in and end 2 pixels before the panel's edge, so that their
    // right border is not cut off.
    const int boxWidth = m_boxes->width() - 4;
    const int labelWidth = m_titleLabel->sizeHint().width();
    m_titleLabel->setGeometry(2, m_titleEdit->y(), labelWidth, m_titleEdit->height());
    m_titleEdit->setGeometry(2 + labelWidth + 4, m_titleEdit->y(), boxWidth - labelWidth - 4,
                             m_titleEdit->height());
    m_commentEdit->resize(boxWidth, m_commentEdit->height());

    const int cw = m_grid->width() / 3 - 1;
    const int ch = m_grid->height() / 3 - 1;
    for (int d = 0; d < DirectionCount; ++d)
        m_cellPanels[d]->setGeometry((d % 3) * cw, (d / 3) * ch, cw, ch);
}

void LinkPanelWidget::clearCells() {
    for (DirectionCellWidget *cell : m_cells)
        cell->clearPicture();
}

void LinkPanelWidget::showLinks(const WalkDocument &document, int photo,
                                const PhotoBlockWidget &block) {
    const PhotoRecord &record = document.record(photo);
    // Typing goes on in the box while the record follows it: the cursor stays.
    if (m_commentEdit->text() != record.PhotoComment) {
        const int cursor = m_commentEdit->cursorPosition();
        m_commentEdit->setText(record.PhotoComment);
        m_commentEdit->setCursorPosition(cursor);
    }
    m_commentEdit->setEnabled(isOn(record.ShowComment));
    for (int d = 0; d < DirectionCount; ++d) {
        int target = -1;
        try {
            target = document.table().linkPhotoIndex(photo, d);
        } catch (const FormatError &) {
            // A damaged entry names no photo; the link itself still works by its page name.
        }
        // A link whose photo index names no picture (written when the folder held other
        // photos, or a photo that could not be opened) leaves its cell empty.
        if (document.hasPicture(target)) {
            m_cells[d]->setPicture(block.thumbnail(target));
            m_cells[d]->setProportions(block.photoSize(target));
        } else
            m_cells[d]->clearPicture();
    }
}

void LinkPanelWidget::showNoPhoto() {
    clearCells();
    m_commentEdit->setText(CommentPlaceholder);
}

} // namespace pelorin
