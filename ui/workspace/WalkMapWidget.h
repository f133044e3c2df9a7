// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkIndexResolver.h"
#include "LinkSuggestion.h"
#include "PhotoCapture.h"
#include "WalkFinding.h"
#include "WalkMapLayout.h"
#include "WalkMapPictures.h"

#include <QGraphicsView>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;

namespace pelorin {

class MapLinesItem;
class PhotoTable;
struct PhotoRecord;

// The lower-pane view "Схема прогулки": the walk as a map, each photo a small thumbnail
// placed by WalkMapLayout with its name below (shortened in the middle when long, whole in
// the tool tip), each link an arrow; one-way, stale and broken links in their own colours,
// the start photo and the dead ends marked, the current photo framed. The legend names
// every kind of line and each mark the map uses. The wheel zooms, dragging pans, a double
// click on a photo asks for it to become current. Two buttons in its corner, and its context
// menu, switch between the layout by links and the one by where the photos were taken
// (WalkMapPositionLayout), where a wedge shows which way each photo looks, when known.
// A click with Ctrl on a photo adds it to the photos chosen together or takes it away.
class WalkMapWidget : public QGraphicsView {
    Q_OBJECT
public:
    static constexpr int ThumbnailWidth = WalkMapLayout::ThumbnailWidth;
    static constexpr int ThumbnailHeight = WalkMapLayout::ThumbnailHeight;
    static constexpr int CellWidth = WalkMapLayout::CellWidth;
    static constexpr int CellHeight = WalkMapLayout::CellHeight;

    // The marks of the map, each with its entry in the legend, titled so, when it is used.
    enum class Mark { Start, DeadEnd, Unreachable, Heading };
    static QString markTitle(Mark mark);

    enum class Layout { ByLinks, ByPosition };

    using Thumbnail = WalkMapPictures::Thumbnail;
    using ThumbnailSource = WalkMapPictures::Source;
    // The photos' capture data by photo index, read when the map is first laid out by
    // position.
    using CaptureSource = std::function<std::vector<PhotoCapture>()>;

    explicit WalkMapWidget(QWidget *parent = nullptr);

    // Where the thumbnails come from: the photo block's own bytes, decoded as they are
    // painted (WalkMapPictures) until forgetThumbnails.
    void setThumbnailSource(ThumbnailSource source);
    void forgetThumbnails();
    void setCaptureSource(CaptureSource source);
    // The photos are other photos now, or their files changed.
    void forgetCaptures();

    Layout layoutMode() const { return m_layout; }
    // Sets the layout the next showWalk uses; announces a change by layoutModeChanged.
    void setLayoutMode(Layout layout);
    // "По ссылкам" and "По положению", checkable, one of them checked.
    QList<QAction *> layoutActions() const;

    // Links proposed and not yet made, drawn dashed with their confidence by showWalk.
    void setProposals(std::vector<LinkSuggestion> proposals) { m_proposals = std::move(proposals); }

    // Draws the walk of table as it is now, with the photo current framed (none below 0).
    // After edits of links, of the findings and of the current photo only the items they
    // change are drawn again, as long as the photos keep their places; the picture is the
    // same as one drawn anew.
    void showWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings, int start,
                  int current);
    // The photos chosen together, framed in the selection colour; by index, ascending.
    void setSelectedPhotos(std::vector<int> photos);

    // The photo on the map at a point of the scene, or -1.
    int photoAt(QPointF scenePos) const;
    // The centre of a photo on the map, in scene coordinates.
    QPointF photoCentre(int photo) const;

    // The marks the map shows now, and what the legend explains, in the legend's order.
    const std::vector<Mark> &marksShown() const { return m_marks; }
    // The name drawn under a photo: the file name, shortened in the middle to the width of
    // its cell.
    QString shownName(int photo) const;

    // Writes the whole map, without the frames of the current and the chosen photos, which
    // belong to the window and not to the walk, as a PNG or, for a name ending in ".svg", an SVG
    // picture. Throws FileError naming the file when it cannot be written; an old file is then left
    // whole.
    void saveMap(const QString &path);

    // The bytes the pictures kept decoded for painting take, at most WalkMapPictures::Budget.
    qsizetype picturesKept() const { return m_pictures.keptBytes(); }

signals:
    void photoActivated(int photo);
    // The map should be drawn again in its new layout.
    void layoutModeChanged();
    // The user chose these photos, by index in ascending order.
    void selectionRequested(std::vector<int> photos);

protected:
    bool viewportEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Each photo's findings, one bit per WalkFinding::Kind, and the kind of line of each of
    // its links.
    enum LineKind : quint8 { PlainLine, OneWayLine, StaleLine, BrokenLine, LineKinds };
    struct Findings {
        std::vector<unsigned> kinds;
        std::vector<std::array<quint8, DirectionCount>> lines;
    };
    // The photos in runs of BucketSize by index, each run's lines, frames and marks drawn
    // by items of its own, so that an edit draws again the runs it touches.
    static constexpr int BucketSize = 64;
    enum BucketItem {
        FramesItem = LineKinds,
        UnreachableFramesItem,
        DeadEndDiscsItem,
        DeadEndBarsItem,
        BucketItems
    };
    struct Bucket {
        std::array<MapLinesItem *, BucketItems> items{};
    };

    void drawWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings, int start);
    // Draws again what changed since the last drawing; false when the map must be drawn anew.
    bool updateWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings, int start);
    void drawBucket(const PhotoTable &table, size_t bucket);
    std::vector<QRectF> bucketBounds(size_t bucket) const;
    void placeCurrentFrame(int photo);
    static Findings readFindings(const std::vector<WalkFinding> &findings, int count);
    static std::vector<Mark> marksOf(const std::vector<unsigned> &kinds, int start, bool headings);
    // A hash of a photo's links as text (flags, pages, photo indexes): an edit of them changes
    // it but for a chance of one in 2^64, where copies of the texts would take 650 bytes a
    // photo.
    static size_t linkHash(const PhotoRecord &record);
    void drawSelection();
    const std::vector<PhotoCapture> &captures();
    // Which way each photo with a known heading looks, as a wedge behind it.
    void addHeadings(const std::vector<PhotoCapture> &captures);
    QRectF pictureRect() const;
    void addProposals(const PhotoTable &table, const QFont &font);
    // What the colours of the arrows and frames mean.
    void addLegend(const QFont &font);
    QFont labelFont() const;

    WalkMapPictures m_pictures;
    std::vector<QPointF> m_centres;
    QStringList m_names; // by photo index, for the tool tips
    QHash<quint64, int> m_photoByCell;
    std::vector<Mark> m_marks;
    QGraphicsItem *m_currentFrame = nullptr;
    std::vector<int> m_selected;
    QGraphicsItem *m_selectionFrames = nullptr;
    std::vector<LinkSuggestion> m_proposals;
    CaptureSource m_captureSource;
    std::optional<std::vector<PhotoCapture>> m_captures;
    Layout m_layout = Layout::ByLinks;
    bool m_recentre = false; // the next drawing brings the photos into view
    // What the map shows, for telling what an edit changed: the table drawn (null: draw
    // anew), its links' hashes and targets, how the photos were placed, the findings.
    const PhotoTable *m_drawnTable = nullptr;
    std::vector<size_t> m_linkHashes;
    WalkMapLayout::Targets m_targets;
    std::optional<LinkIndexResolver> m_resolver;
    WalkMapLayout::Result m_placing;
    Findings m_findings;
    int m_drawnStart = -1;
    int m_current = -1; // the photo framed, as showWalk was given it
    int m_drawnCurrent = -1;
    Layout m_drawnLayout = Layout::ByLinks;
    std::vector<LinkSuggestion> m_drawnProposals;
    std::vector<Bucket> m_buckets;
    QRectF m_contentBounds; // of all but the frames of the current and chosen photos and the legend
    QAction *m_byLinks;
    QAction *m_byPosition;
    QWidget *m_layoutButtons;
};

} // namespace pelorin
