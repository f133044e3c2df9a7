// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <QObject>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace pelorin {

class DirectionCellWidget;
class PhotoBlockWidget;
class WalkDocument;

// Link editing on the current photo: dragging a thumbnail onto a direction cell links that
// direction to the photo's page, double-clicking a cell removes its link, clicking a cell
// frames it, Delete or BackSpace on a focused cell removes its link as a double click does,
// and typing in the comment box and the page pane edits the comment and the page text.
// Each is a verb of the document pushed as a step of the undo history; the window shows
// the result from the document's signals. The global undo and redo keys act on that
// history in the comment box and the page pane too.
class LinkEditor : public QObject {
    Q_OBJECT
public:
    struct Controls {
        std::array<DirectionCellWidget *, DirectionCount> hrefCells; // ImgHref0..8
        // PanelUpLeft..PanelDownRight; each holds its cell in a layout, whose margin is the
        // frame of the selected cell.
        std::array<QWidget *, DirectionCount> cellPanels;
        QLineEdit *titleBox;      // Edit1
        QLineEdit *commentBox;    // Edit4
        QPlainTextEdit *pagePane; // Memo3
        QWidget *previewImage;    // ImgVisio
    };

    static constexpr int FrameWidth = 4;

    LinkEditor(WalkDocument &document, const Controls &controls, QObject *parent = nullptr);

    // The thumbnails that can be dragged; called again after the block is replaced.
    void setPhotoBlock(PhotoBlockWidget *block);

    // A press on a thumbnail: its drag begins with the first movement; the frame goes.
    void pressThumbnail();
    // A drag of the control named source passes over sender: shows the link title of the
    // cell under it and says whether a drop there is accepted.
    bool dragOver(QObject *sender, const QString &source);
    void dropOn(QObject *sender, const QString &source);
    // What a drop of thumbnail onto the cell of direction does: the link as one step, then
    // linkDropped.
    void linkThumbnail(int thumbnail, int direction);
    void clickCell(QObject *sender);
    void doubleClickCell(QObject *sender);
    // Every edit of the comment box by the user, typing and pasting alike.
    void commentEdited(const QString &text);
    // Every edit of the page pane by the user.
    void pageTextEdited();

signals:
    // A drop has linked direction of photo to target; the record holds the whole link.
    void linkDropped(int photo, int direction, int target);
    // A drop made no link; message says why, in the user's words.
    void linkRefused(const QString &message);
    void dragStarted(const QString &source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool filterCellEvent(int direction, QEvent *event);
    void startDrag(QWidget *source, const QString &name, const QImage &picture);
    // Position of a cell in HrefCells, -1 for any other object.
    int directionOf(const QObject *object) const;
    // Photo index of a thumbnail named "I<n>", -1 for any other control.
    int thumbnailOf(const QString &name) const;
    bool hasThumbnail(int index) const;
    void frameCell(int direction);
    // Marks the cell under a drag as the drop target (a new link or a replaced one), or
    // clears the mark; nothing for a control that is not a cell.
    void showDropTarget(int direction, bool accepted);

    WalkDocument &m_document;
    Controls m_controls;
    PhotoBlockWidget *m_block = nullptr;
    int m_pressedCell = -1; // cell under the last press, until it moves or is released
};

} // namespace pelorin
