#pragma once

#include "LinkSuggestion.h"
#include "WalkFinding.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <functional>
#include <vector>

namespace pelorin {

class PhotoTable;

// The lower-pane view "Схема прогулки": the walk as a map, each photo a small thumbnail
// placed by WalkMapLayout, each link an arrow; one-way, stale and broken links in their own
// colours, the current photo framed. The wheel zooms, dragging pans, a double click on a
// photo asks for it to become current.
class WalkMapWidget : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int ThumbnailWidth = 64;
    static constexpr int ThumbnailHeight = 48;
    static constexpr int CellWidth = 104;
    static constexpr int CellHeight = 84;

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

    // Writes the whole map as a PNG or, for a name ending in ".svg", an SVG picture. Throws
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

    ThumbnailSource m_source;
    std::vector<QPixmap> m_thumbnails; // by photo index; null until first drawn
    std::vector<QPointF> m_centres;
    QStringList m_names; // by photo index, for the tool tips
    QHash<quint64, int> m_photoByCell;
    std::vector<LinkSuggestion> m_proposals;
};

} // namespace pelorin
