// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;

namespace pelorin {

class DirectionCellWidget;
class PhotoBlockWidget;
class WalkDocument;

// The link editor's panel Panel4: the title box with its label and the comment box in
// Panel10 above the link grid Panel11, whose nine cell panels hold the direction cells in
// direction order.
class LinkPanelWidget : public QWidget {
    Q_OBJECT
public:
    // What the comment box shows while no photo is open.
    static inline const QString CommentPlaceholder = QStringLiteral("На этом снимке...");

    explicit LinkPanelWidget(QWidget *parent = nullptr);

    QLineEdit *titleEdit() const { return m_titleEdit; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLineEdit *commentEdit() const { return m_commentEdit; }
    // HrefCells: the cell image of each direction, and the panel that holds it.
    const std::array<DirectionCellWidget *, DirectionCount> &cells() const { return m_cells; }
    const std::array<QWidget *, DirectionCount> &cellPanels() const { return m_cellPanels; }

    // The boxes as wide as their panel, and the grid's cells from the grid's size.
    void arrange();
    // ClearHrefCells: no cell shows a picture.
    void clearCells();
    // Photo's comment, and in each cell the thumbnail of the photo its link leads to.
    void showLinks(const WalkDocument &document, int photo, const PhotoBlockWidget &block);
    // The state with no photo open.
    void showNoPhoto();

private:
    QWidget *m_boxes;       // Panel10
    QLineEdit *m_titleEdit; // Edit1
    QLabel *m_titleLabel;
    QLineEdit *m_commentEdit;                                    // Edit4
    QWidget *m_grid;                                             // Panel11
    std::array<QWidget *, DirectionCount> m_cellPanels{};        // PanelUpLeft..PanelDownRight
    std::array<DirectionCellWidget *, DirectionCount> m_cells{}; // ImgHref0..ImgHref8
};

} // namespace pelorin
