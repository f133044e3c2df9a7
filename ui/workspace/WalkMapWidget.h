// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSuggestion.h"
#include "WalkFinding.h"
#include "WalkMapLayout.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <vector>

namespace pelorin {

class PhotoTable;

// The lower-pane view "Схема прогулки": the walk as a map, each photo a small thumbnail
// placed by WalkMapLayout with its name below (shortened in the middle when long, whole in
// the tool tip), each link an arrow; one-way, stale and broken links in their own colours,
// the start photo and the dead ends marked, the current photo framed. The legend names
// every kind of line and each mark the map uses. The wheel zooms, dragging pans, a double
// click on a photo asks for it to become current.
class WalkMapWidget : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int ThumbnailWidth = WalkMapLayout::ThumbnailWidth;
    static constexpr int ThumbnailHeight = WalkMapLayout::ThumbnailHeight;
    static constexpr int CellWidth = WalkMapLayout::CellWidth;
    static constexpr int CellHeight = WalkMapLayout::CellHeight;

    // The marks of the map, each with its entry in the legend, titled so, when it is used.
    enum class Mark { Start, DeadEnd, Unreachable };
    static QString markTitle(Mark mark);

    using ThumbnailSource = std::function<QImage(int photo)>;

    explicit WalkMapWidget(QWidget *parent = nullptr);

    // Where the thumbnails come from; they are scaled once and kept until forgetThumbnails.
    void setThumbnailSource(ThumbnailSource source);
    void forgetThumbnails();

    // Links proposed and not yet made, drawn dashed with their confidence by showWalk.
    void setProposals(std::vector<LinkSuggestion> proposals) { m_proposals = std::move(proposals); }

    // Draws the walk of table anew.
    void showWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings, int start);
    // The photo on the map at a point of the scene, or -1.
    int photoAt(QPointF scenePos) const;
    // The centre of a photo on the map, in scene coordinates.
    QPointF photoCentre(int photo) const;

    // The marks the map shows now, and what the legend explains, in the legend's order.
    const std::vector<Mark> &marksShown() const { return m_marks; }
    // The name drawn under a photo: the file name, shortened in the middle to the width of
    // its cell.
    QString shownName(int photo) const;

    // Writes the whole map, without the current photo's frame, which belongs to the window
    // and not to the walk, as a PNG or, for a name ending in ".svg", an SVG picture. Throws
    // FileError naming the file when it cannot be written; an old file is then left whole.
    void saveMap(const QString &path);

signals:
    void photoActivated(int photo);

protected:
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    const QPixmap &thumbnail(int photo);
    QRectF pictureRect() const;
    void addProposals(const PhotoTable &table, const QFont &font);
    // What the colours of the arrows and frames mean.
    void addLegend(const QFont &font);
    QFont labelFont() const;

    ThumbnailSource m_source;
    std::vector<QPixmap> m_thumbnails; // by photo index; null until first drawn
    std::vector<QPointF> m_centres;
    QStringList m_names; // by photo index, for the tool tips
    QHash<quint64, int> m_photoByCell;
    std::vector<Mark> m_marks;
    QGraphicsItem *m_currentFrame = nullptr;
    std::vector<LinkSuggestion> m_proposals;
};

} // namespace pelorin
