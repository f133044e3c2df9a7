#include "LinkEditor.h"

#include "FileError.h"
#include "PageDataBlock.h"

#include "ControlDrag.h"
#include "DirectionCellWidget.h"
#include "PageNames.h"
#include "PhotoBlockWidget.h"
#include "PhotoTable.h"
#include "TextFlag.h"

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

LinkEditor::LinkEditor(PhotoTable &table, const Controls &controls, QObject *parent)
    : QObject(parent)
    , m_table(table)
    , m_controls(controls) {
    for (DirectionCellWidget *cell : m_controls.hrefCells) {
        cell->setAcceptDrops(true);
        cell->installEventFilter(this);
    }
    m_controls.previewImage->setAcceptDrops(true);
    m_controls.previewImage->installEventFilter(this);

    connect(m_controls.commentBox, &QLineEdit::textEdited, this, &LinkEditor::Edit4Edited);
    // Filling the pane from a page or the generator replaces the document without undo
    // history; an edit by the user always leaves something to undo.
    QPlainTextEdit *pane = m_controls.pagePane;
    connect(pane->document(), &QTextDocument::contentsChange, this,
            [this, pane](int, int removed, int added) {
                if ((removed > 0 || added > 0) && pane->document()->isUndoAvailable())
                    Memo3Edited();
            });
}

void LinkEditor::setPhotoBlock(PhotoBlockWidget *block) {
    if (m_block)
        disconnect(m_block, nullptr, this, nullptr);
    m_block = block;
    QWidget *thumbnails = block->widget();
    thumbnails->setAcceptDrops(true);
    thumbnails->installEventFilter(this);
    connect(block, &PhotoBlockWidget::thumbnailPressed, this,
            &LinkEditor::ImageListFotoBlockMouseDown);
    connect(block, &PhotoBlockWidget::thumbnailDragStarted, this, [this](int index) {
        startDrag(m_block->widget(), ThumbnailPrefix + QString::number(index),
                  m_block->thumbnail(index));
    });
}

void LinkEditor::ImageListFotoBlockMouseDown() {
    frameCell(-1);
}

bool LinkEditor::ImageAllDragOver(QObject *sender, const QString &source) {
    if (!m_table.hasCurrentPhoto())
        return false;
    const int t = thumbnailOf(source);
    const int d = directionOf(sender);
    if (d >= 0)
        m_controls.titleBox->setText(m_table.at(m_table.CurrentPhoto).LinkTitle[d]);
    return t >= 0 && d >= 0;
}

void LinkEditor::ImageAllDragDrop(QObject *sender, const QString &source) {
    // Only reached where the drag was accepted; anything else is not a link.
    linkThumbnail(thumbnailOf(source), directionOf(sender));
}

void LinkEditor::linkThumbnail(int t, int d) {
    if (!m_table.hasCurrentPhoto() || !hasThumbnail(t) || d < 0 || d >= DirectionCount)
        return;
    const int photo = m_table.CurrentPhoto;
    PhotoRecord &record = m_table.at(photo);
    const QString targetFile = m_table.at(t).PhotoFile;
    if (!PageDataBlock::canHold(targetFile))
        throw FileError(QStringLiteral("Ссылка на фотографию «%1» не сделана: в имени файла есть "
                                       "перевод строки, а страница хранит каждое значение одной "
                                       "строкой. Переименуйте фотографию.")
                            .arg(QString(targetFile)
                                     .replace(QLatin1Char('\r'), u'⏎')
                                     .replace(QLatin1Char('\n'), u'⏎')));
    m_controls.hrefCells[d]->setPicture(m_block->thumbnail(t));
    SetLinkOn(photo, d, flagText(true));
    emit linksChanged(photo);
    record.Modified = flagText(true);
    record.LinkPhoto[d] = QString::number(t);
    record.LinkPage[d] = pageFileName(targetFile);
    emit linkDropped(photo, d, t);
}

void LinkEditor::SetLinkOn(int photo, int direction, const QString &value) {
    if (direction >= 0 && direction < DirectionCount)
        m_table.at(photo).LinkOn[direction] = value;
}

void LinkEditor::ImageListHrefBlockClick(QObject *sender) {
    frameCell(directionOf(sender));
}

void LinkEditor::ImageListHrefBlockDblClick(QObject *sender) {
    if (!m_table.hasCurrentPhoto())
        return;
    const int d = directionOf(sender);
    if (d < 0)
        return;
    const int photo = m_table.CurrentPhoto;
    PhotoRecord &record = m_table.at(photo);
    m_controls.hrefCells[d]->clearPicture();
    record.LinkPhoto[d] = QStringLiteral("-1");
    SetLinkOn(photo, d, flagText(false));
    emit linksChanged(photo);
    record.Modified = flagText(true);
}

void LinkEditor::Edit4Edited(const QString &text) {
    // The page script puts the comment between double quotes, so neither a double quote
    // nor a backslash may reach it.
    QString filtered = text;
    filtered.replace(QLatin1Char('"'), QLatin1Char('\''))
        .replace(QLatin1Char('\\'), QLatin1Char('/'));
    QLineEdit *box = m_controls.commentBox;
    if (filtered != text) {
        const int cursor = box->cursorPosition();
        box->setText(filtered);
        box->setCursorPosition(cursor);
    }
    if (!m_table.hasCurrentPhoto())
        return;
    PhotoRecord &record = m_table.at(m_table.CurrentPhoto);
    record.Modified = flagText(true);
    record.PhotoComment = filtered;
}

void LinkEditor::Memo3Edited() {
    if (m_table.hasCurrentPhoto())
        m_table.at(m_table.CurrentPhoto).Modified = flagText(true);
}

bool LinkEditor::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        const QString source = ControlDrag::controlName(drag->mimeData());
        if (source.isEmpty())
            return false;
        const bool accepted = ImageAllDragOver(watched, source);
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
        ImageAllDragDrop(watched, source);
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
            ImageListHrefBlockClick(cell);
        return true;
    }
    case QEvent::MouseButtonDblClick:
        m_pressedCell = -1;
        ImageListHrefBlockDblClick(cell);
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace)
            return false;
        ImageListHrefBlockDblClick(cell);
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
        hint = isOn(m_table.at(m_table.CurrentPhoto).LinkOn[direction])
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
