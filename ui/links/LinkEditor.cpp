// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkEditor.h"

#include "ControlDrag.h"
#include "DirectionCellWidget.h"
#include "PhotoBlockWidget.h"
#include "TextFlag.h"
#include "WalkDocument.h"

#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace pelorin {

namespace {
const QString ThumbnailPrefix = QStringLiteral("I");
const QString CellPrefix = QStringLiteral("ImgHref");
} // namespace

LinkEditor::LinkEditor(WalkDocument &document, const Controls &controls, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_controls(controls) {
    for (DirectionCellWidget *cell : m_controls.hrefCells) {
        cell->setAcceptDrops(true);
        cell->installEventFilter(this);
    }
    m_controls.previewImage->setAcceptDrops(true);
    m_controls.previewImage->installEventFilter(this);

    connect(m_controls.commentBox, &QLineEdit::textEdited, this, &LinkEditor::commentEdited);
    QPlainTextEdit *pane = m_controls.pagePane;
    connect(pane, &QPlainTextEdit::textChanged, this, &LinkEditor::pageTextEdited);
    // The boxes' own undo would undo behind the history's back.
    m_controls.commentBox->installEventFilter(this);
    pane->installEventFilter(this);
}

void LinkEditor::setPhotoBlock(PhotoBlockWidget *block) {
    if (m_block)
        disconnect(m_block, nullptr, this, nullptr);
    m_block = block;
    QWidget *thumbnails = block->widget();
    thumbnails->setAcceptDrops(true);
    thumbnails->installEventFilter(this);
    connect(block, &PhotoBlockWidget::thumbnailPressed, this, &LinkEditor::pressThumbnail);
    connect(block, &PhotoBlockWidget::thumbnailDragStarted, this, [this](int index) {
        startDrag(m_block->widget(), ThumbnailPrefix + QString::number(index),
                  m_block->thumbnail(index));
    });
}

void LinkEditor::pressThumbnail() {
    frameCell(-1);
}

bool LinkEditor::dragOver(QObject *sender, const QString &source) {
    const int photo = m_document.currentPhoto();
    if (photo < 0)
        return false;
    const int t = thumbnailOf(source);
    const int d = directionOf(sender);
    if (d >= 0)
        m_controls.titleBox->setText(m_document.record(photo).LinkTitle[d]);
    return t >= 0 && d >= 0;
}

void LinkEditor::dropOn(QObject *sender, const QString &source) {
    const int d = directionOf(sender);
    const int t = thumbnailOf(source);
    // Only reached where the drag was accepted; anything else is not a link.
    if (d >= 0 && t >= 0)
        linkThumbnail(t, d);
}

void LinkEditor::linkThumbnail(int thumbnail, int direction) {
    const int photo = m_document.currentPhoto();
    if (photo < 0 || !hasThumbnail(thumbnail) || direction < 0 || direction >= DirectionCount)
        return;
    if (!m_document.setLink(photo, direction, thumbnail)) {
        emit linkRefused(QStringLiteral("Ссылка %1 не сделана: фотография %2 не может вести на "
                                        "свою же страницу")
                             .arg(directionTitle(direction), m_document.record(photo).PhotoFile));
        return;
    }
    emit linkDropped(photo, direction, thumbnail);
}

void LinkEditor::clickCell(QObject *sender) {
    frameCell(directionOf(sender));
}

void LinkEditor::doubleClickCell(QObject *sender) {
    const int photo = m_document.currentPhoto();
    const int d = directionOf(sender);
    if (photo < 0 || d < 0)
        return;
    m_document.removeLink(photo, d);
}

void LinkEditor::commentEdited(const QString &text) {
    const QString filtered = WalkDocument::filterComment(text);
    QLineEdit *box = m_controls.commentBox;
    if (filtered != text) {
        const int cursor = box->cursorPosition();
        box->setText(filtered);
        box->setCursorPosition(cursor);
    }
    const int photo = m_document.currentPhoto();
    if (photo >= 0)
        m_document.setComment(photo, filtered);
}

void LinkEditor::pageTextEdited() {
    QPlainTextEdit *pane = m_controls.pagePane;
    const QString text = pane->toPlainText();
    if (text == m_document.pageText())
        return;
    // Filling the pane from a page or the generator replaces its text without undo
    // history; an edit by the user always leaves something to undo.
    if (pane->document()->isUndoAvailable() && m_document.hasCurrentRecord())
        m_document.setPageText(text);
    else
        m_document.showPageText(text);
}

bool LinkEditor::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Left unclaimed, the keys reach the window's undo and redo commands.
        const auto *key = static_cast<QKeyEvent *>(event);
        return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo);
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QString source = ControlDrag::controlName(drag->mimeData());
        if (source.isEmpty())
            return false;
        const bool accepted = dragOver(watched, source);
        if (accepted) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        showDropTarget(directionOf(watched), accepted);
        return true;
    }
    case QEvent::DragLeave:
        showDropTarget(directionOf(watched), false);
        return false;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString source = ControlDrag::controlName(drop->mimeData());
        if (source.isEmpty())
            return false;
        showDropTarget(directionOf(watched), false);
        dropOn(watched, source);
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        break;
    }
    const int d = directionOf(watched);
    return d >= 0 ? filterCellEvent(d, event) : false;
}

bool LinkEditor::filterCellEvent(int direction, QEvent *event) {
    DirectionCellWidget *cell = m_controls.hrefCells[direction];
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressedCell = direction;
        return true;
    case QEvent::MouseMove:
        if (m_pressedCell == direction && static_cast<QMouseEvent *>(event)->buttons()) {
            m_pressedCell = -1;
            startDrag(cell, CellPrefix + QString::number(direction), cell->picture());
        }
        return true;
    case QEvent::MouseButtonRelease: {
        const bool click =
            m_pressedCell == direction &&
            cell->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint());
        m_pressedCell = -1;
        if (click)
            clickCell(cell);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        m_pressedCell = -1;
        doubleClickCell(cell);
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        doubleClickCell(cell);
        return true;
    }
    default:
        return false;
    }
}

void LinkEditor::startDrag(QWidget *source, const QString &name, const QImage &picture) {
    emit dragStarted(name);
    ControlDrag::run(source, name, picture);
}

int LinkEditor::directionOf(const QObject *object) const {
    const auto &cells = m_controls.hrefCells;
    const auto found = std::find(cells.begin(), cells.end(), object);
    return found == cells.end() ? -1 : static_cast<int>(found - cells.begin());
}

int LinkEditor::thumbnailOf(const QString &name) const {
    if (!name.startsWith(ThumbnailPrefix))
        return -1;
    bool ok = false;
    const int index = name.mid(ThumbnailPrefix.size()).toInt(&ok, 10);
    return ok && hasThumbnail(index) ? index : -1;
}

bool LinkEditor::hasThumbnail(int index) const {
    return m_block && index >= 0 && index < m_block->count();
}

void LinkEditor::showDropTarget(int direction, bool accepted) {
    if (direction < 0)
        return;
    DirectionCellWidget::DropHint hint = DirectionCellWidget::DropHint::None;
    if (accepted)
        hint = isOn(m_document.record(m_document.currentPhoto()).LinkOn[direction])
                   ? DirectionCellWidget::DropHint::Replace
                   : DirectionCellWidget::DropHint::Link;
    m_controls.hrefCells[direction]->setDropHint(hint);
}

void LinkEditor::frameCell(int direction) {
    for (int d = 0; d < DirectionCount; ++d) {
        const int width = d == direction ? FrameWidth : 0;
        m_controls.cellPanels[d]->layout()->setContentsMargins(width, width, width, width);
    }
}

} // namespace pelorin
