// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapWidget.h"

#include "Direction.h"
#include "FileError.h"
#include "PhotoTable.h"
#include "TextFlag.h"
#include "WalkBadgePainter.h"
#include "WalkChecker.h"
#include "WalkMapLayout.h"
#include "WalkMapPositionLayout.h"

#include <QAction>
#include <QActionGroup>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainterPath>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStyleOptionGraphicsItem>
#include <QSvgGenerator>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>
#include <algorithm>
#include <malloc.h>
#include <set>
#include <utility>

namespace pelorin {

// Lines of the map, thousands of arrows in one path. Qt would find its bounds and shape by
// stroking the whole path, which costs more than drawing it; its control points bound it,
// and the map is clicked on its photos only.
class MapLinesItem : public QGraphicsPathItem {
public:
    MapLinesItem(const QPainterPath &path, const QPen &pen, const QBrush &brush = Qt::NoBrush) {
        setPen(pen);
        setBrush(brush);
        setLines(path);
    }
    void setLines(const QPainterPath &path) {
        prepareGeometryChange();
        // Kept without the room a path grows by as it is built, up to half again its size.
        QPainterPath kept;
        kept.reserve(int(path.elementCount()));
        kept.addPath(path);
        setPath(kept);
        const double margin = pen().widthF();
        // Nothing drawn takes no room on the map.
        m_bounds = path.isEmpty()
                       ? QRectF()
                       : path.controlPointRect().adjusted(-margin, -margin, margin, margin);
    }
    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override { return QPainterPath(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override {
        // Drawn from a copy of its own: the paint engine keeps a converted copy of every path
        // it draws with the path, which would hold as much again as the lines for as long as
        // the map is shown.
        QPainterPath drawn = path();
        if (drawn.isEmpty())
            return;
        const QPainterPath::Element first = drawn.elementAt(0);
        drawn.setElementPositionAt(0, first.x, first.y); // a copy of its own
        painter->setPen(pen());
        painter->setBrush(brush());
        painter->drawPath(drawn);
    }

private:
    QRectF m_bounds;
};

namespace {

const QColor LinkColor(0x40, 0x40, 0x40);
const QColor CurrentColor(0x10, 0x60, 0xe0);
const QColor StartColor(0x10, 0x80, 0x30);
const QString StartSign = QStringLiteral("▶");
constexpr int LabelHeight = WalkMapLayout::LabelHeight;
// A name may take the width of its cell less a little gap to the next one.
constexpr int NameWidth = WalkMapLayout::CellWidth - 4;
constexpr double DeadEndRadius = 6;
const QColor ProposalColor(0x00, 0x8c, 0x80);
const QColor HeadingColor(0xe0, 0x90, 0x20, 0xa0);
// A wedge reaches a little beyond the thumbnail, as wide as a phone camera sees.
constexpr double WedgeRadius = 44;
constexpr double WedgeSpan = 60;
constexpr double MinimumZoom = 0.05, MaximumZoom = 8;

// A photo's name as the map shows it, shortened in the middle to the width of its cell.
QString shortenedName(const QString &name, const QFont &font) {
    return QFontMetrics(font).elidedText(name, Qt::ElideMiddle, NameWidth);
}

// The photos of the map, each a thumbnail with its name below, drawn by one item: a walk of
// a thousand photos builds and draws quickly. Names are left out where the map is drawn
// too small to read them; pictures where they would show nothing of the photo, each photo
// then a plain box, as one without a picture.
class MapPhotosItem : public QGraphicsItem {
public:
    // The photos by photo index: where each one's thumbnail stands and its file name.
    MapPhotosItem(std::vector<QPointF> topLefts, QStringList names, WalkMapPictures &pictures,
                  const QFont &font)
        : m_topLefts(std::move(topLefts))
        , m_names(std::move(names))
        , m_shownNames(m_topLefts.size())
        , m_pictures(pictures)
        , m_font(font) {
        setFlag(ItemUsesExtendedStyleOption);
        for (const QPointF &topLeft : m_topLefts)
            m_bounds |= cellOf(topLeft);
    }

    QRectF boundingRect() const override { return m_bounds; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *) override {
        const double detail = option->levelOfDetailFromTransform(painter->worldTransform());
        const bool names = detail >= 0.6;
        const QPaintDevice *device = painter->device();
        const double pictureWidth =
            WalkMapWidget::ThumbnailWidth * detail * device->devicePixelRatioF();
        // Only what lands on the device: a part of the map drawn into a picture exposes the
        // whole item.
        const QRectF shown =
            option->exposedRect & painter->worldTransform().inverted().mapRect(
                                      QRectF(0, 0, device->width(), device->height()));
        painter->setFont(m_font);
        painter->setPen(Qt::black);
        for (size_t n = 0; n < m_topLefts.size(); ++n) {
            const QPointF topLeft = m_topLefts[n];
            if (!cellOf(topLeft).intersects(shown))
                continue;
            const QRectF box(topLeft,
                             QSizeF(WalkMapWidget::ThumbnailWidth, WalkMapWidget::ThumbnailHeight));
            const QImage picture = m_pictures.picture(int(n), pictureWidth);
            if (picture.isNull())
                painter->fillRect(box, NoPictureColor);
            else
                painter->drawImage(box, picture);
            if (names)
                painter->drawText(QRectF(topLeft.x() - LabelMargin,
                                         topLeft.y() + WalkMapWidget::ThumbnailHeight + 1,
                                         NameWidth, 14),
                                  Qt::AlignHCenter | Qt::AlignTop, shownName(n));
        }
    }

private:
    static constexpr int LabelMargin = (NameWidth - WalkMapWidget::ThumbnailWidth) / 2;
    static inline const QColor NoPictureColor{0xd8, 0xd8, 0xd8};

    static QRectF cellOf(QPointF topLeft) {
        return QRectF(topLeft.x() - LabelMargin, topLeft.y(), NameWidth,
                      WalkMapWidget::ThumbnailHeight + LabelHeight);
    }

    // Shortening tens of thousands of names takes longer than building the rest of the
    // map: each is shortened when first drawn.
    const QString &shownName(size_t photo) {
        QString &shown = m_shownNames[photo];
        if (shown.isEmpty())
            shown = shortenedName(m_names[qsizetype(photo)], m_font);
        return shown;
    }

    std::vector<QPointF> m_topLefts;
    QStringList m_names;
    std::vector<QString> m_shownNames; // null until drawn
    WalkMapPictures &m_pictures;
    QFont m_font;
    QRectF m_bounds;
};

MapLinesItem *addLines(QGraphicsScene *map, const QPainterPath &path, const QPen &pen,
                       const QBrush &brush = Qt::NoBrush) {
    auto *item = new MapLinesItem(path, pen, brush);
    map->addItem(item);
    return item;
}

quint64 cellKey(int x, int y) {
    return (quint64(quint32(x)) << 32) | quint32(y);
}

// The mark of a dead end: a red disc with a white bar, a "no way on" sign; the discs and
// the bars of many marks make two paths.
void addDeadEndMark(QPainterPath &discs, QPainterPath &bars, QPointF centre) {
    const QPointF radius(DeadEndRadius, DeadEndRadius);
    discs.addEllipse(QRectF(centre - radius, centre + radius));
    bars.moveTo(centre - QPointF(DeadEndRadius - 2.5, 0));
    bars.lineTo(centre + QPointF(DeadEndRadius - 2.5, 0));
}

const QPen DeadEndBarPen(Qt::white, 2);

// Adds an arrow from a to b, its head at b, to path.
void addArrow(QPainterPath &path, QPointF a, QPointF b) {
    path.moveTo(a);
    path.lineTo(b);
    const double angle = qDegreesToRadians(QLineF(b, a).angle());
    const double head = 7;
    for (const double side : {0.45, -0.45}) {
        path.moveTo(b);
        path.lineTo(b + QPointF(std::cos(angle + side) * head, -std::sin(angle + side) * head));
    }
}

// Adds a wedge from centre looking towards heading (degrees clockwise from north) to path.
void addWedge(QPainterPath &path, QPointF centre, double radius, double heading) {
    path.moveTo(centre);
    path.arcTo(QRectF(centre - QPointF(radius, radius), centre + QPointF(radius, radius)),
               90 - heading - WedgeSpan / 2, WedgeSpan);
    path.closeSubpath();
}

// Where a line from the centre of a thumbnail towards direction leaves it.
QPointF rimPoint(QPointF centre, QPointF towards) {
    const QPointF v = towards - centre;
    const double halfW = WalkMapWidget::ThumbnailWidth / 2.0 + WalkMapLayout::FrameMargin;
    // Southwards the photo's name lies below the thumbnail: the line stops above it.
    const double halfH = WalkMapWidget::ThumbnailHeight / 2.0 +
                         (v.y() > 0 ? LabelHeight : WalkMapLayout::FrameMargin);
    const double scale = std::min(v.x() != 0 ? halfW / std::abs(v.x()) : 1e9,
                                  v.y() != 0 ? halfH / std::abs(v.y()) : 1e9);
    return centre + v * std::min(scale, 1.0);
}

} // namespace

WalkMapWidget::WalkMapWidget(QWidget *parent)
    : QGraphicsView(parent) {
    setObjectName(QStringLiteral("WalkMap"));
    auto *scene = new QGraphicsScene(this);
    // A few items for each run of photos, mostly changed in place: an index would only cost
    // time.
    scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene->setBackgroundBrush(QColor(0xfb, 0xfa, 0xf5));
    setScene(scene);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);

    auto *layouts = new QActionGroup(this);
    m_byLinks = new QAction(QStringLiteral("По ссылкам"), layouts);
    m_byLinks->setObjectName(QStringLiteral("Menu_WalkMapByLinks"));
    m_byLinks->setToolTip(QStringLiteral("Расположить фотографии по направлениям их ссылок"));
    m_byPosition = new QAction(QStringLiteral("По положению"), layouts);
    m_byPosition->setObjectName(QStringLiteral("Menu_WalkMapByPosition"));
    m_byPosition->setToolTip(
        QStringLiteral("Расположить фотографии по месту съёмки (GPS), север вверху"));
    for (QAction *action : {m_byLinks, m_byPosition}) {
        action->setCheckable(true);
        addAction(action);
    }
    m_byLinks->setChecked(true);
    connect(layouts, &QActionGroup::triggered, this, [this](QAction *action) {
        setLayoutMode(action == m_byPosition ? Layout::ByPosition : Layout::ByLinks);
    });
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    // In the top right corner, over the map, clear of the legend, and no part of a saved
    // picture.
    m_layoutButtons = new QWidget(this);
    auto *buttons = new QHBoxLayout(m_layoutButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    for (QAction *action : {m_byLinks, m_byPosition}) {
        auto *button = new QToolButton;
        button->setDefaultAction(action);
        button->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(button);
    }
    m_layoutButtons->adjustSize();
}

void WalkMapWidget::resizeEvent(QResizeEvent *event) {
    QGraphicsView::resizeEvent(event);
    const QRect area = viewport()->geometry();
    m_layoutButtons->move(area.right() - m_layoutButtons->width() - 4, area.top() + 4);
}

void WalkMapWidget::setLayoutMode(Layout layout) {
    (layout == Layout::ByPosition ? m_byPosition : m_byLinks)->setChecked(true);
    if (layout == m_layout)
        return;
    m_layout = layout;
    // The photos stand elsewhere now: the view shows them anew.
    m_recentre = true;
    emit layoutModeChanged();
}

QList<QAction *> WalkMapWidget::layoutActions() const {
    return {m_byLinks, m_byPosition};
}

void WalkMapWidget::setCaptureSource(CaptureSource source) {
    m_captureSource = std::move(source);
    forgetCaptures();
}

void WalkMapWidget::forgetCaptures() {
    m_captures.reset();
    m_drawnTable = nullptr;
}

const std::vector<PhotoCapture> &WalkMapWidget::captures() {
    if (!m_captures)
        m_captures = m_captureSource ? m_captureSource() : std::vector<PhotoCapture>();
    return *m_captures;
}

void WalkMapWidget::setThumbnailSource(ThumbnailSource source) {
    m_pictures.setSource(std::move(source));
    forgetThumbnails();
}

void WalkMapWidget::forgetThumbnails() {
    m_pictures.forget();
    m_drawnTable = nullptr;
}

void WalkMapWidget::showWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings,
                             int start, int current) {
    m_current = current;
    if (updateWalk(table, findings, start))
        return;
    drawWalk(table, findings, start);
    // Laying out a large walk and the map drawn before leave tens of megabytes free in
    // small pieces, which the C library would keep from the system for as long as the
    // program runs.
    malloc_trim(0);
}

WalkMapWidget::Findings WalkMapWidget::readFindings(const std::vector<WalkFinding> &findings,
                                                    int count) {
    Findings read;
    read.kinds.assign(size_t(count), 0u);
    read.lines.assign(size_t(count), {});
    for (const WalkFinding &finding : findings) {
        if (finding.photo < 0 ||
            finding.photo >= count) // a page whose photo is gone is not on the map
            continue;
        read.kinds[size_t(finding.photo)] |= 1u << finding.kind;
        if (finding.direction < 0 || finding.direction >= DirectionCount)
            continue;
        quint8 &line = read.lines[size_t(finding.photo)][size_t(finding.direction)];
        // A link to a photo without a page is broken for the visitor.
        if (finding.kind == WalkFinding::Broken)
            line = std::max<quint8>(line, BrokenLine);
        else if (finding.kind == WalkFinding::Stale)
            line = std::max<quint8>(line, StaleLine);
        else if (finding.kind == WalkFinding::OneWay)
            line = std::max<quint8>(line, OneWayLine);
    }
    return read;
}

std::vector<WalkMapWidget::Mark> WalkMapWidget::marksOf(const std::vector<unsigned> &kinds,
                                                        int start, bool headings) {
    unsigned all = 0;
    for (const unsigned photo : kinds)
        all |= photo;
    std::vector<Mark> marks;
    if (start >= 0 && size_t(start) < kinds.size())
        marks.push_back(Mark::Start);
    if (all & (1u << WalkFinding::DeadEnd))
        marks.push_back(Mark::DeadEnd);
    if (all & (1u << WalkFinding::Unreachable))
        marks.push_back(Mark::Unreachable);
    if (headings)
        marks.push_back(Mark::Heading);
    return marks;
}

size_t WalkMapWidget::linkHash(const PhotoRecord &record) {
    size_t hash = 0;
    for (int d = 0; d < DirectionCount; ++d)
        hash = qHashMulti(hash, record.LinkOn[d], record.LinkPage[d], record.LinkPhoto[d]);
    return hash;
}

bool WalkMapWidget::updateWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings,
                               int start) {
    // Anything but links, findings and the current photo changed: the map is drawn anew.
    const int count = table.count();
    if (m_drawnTable != &table || size_t(count) != m_centres.size() || m_recentre ||
        m_drawnLayout != m_layout || start != m_drawnStart || m_proposals != m_drawnProposals ||
        (m_current >= 0 && m_current < count) != bool(m_currentFrame))
        return false;
    for (int n = 0; n < count; ++n)
        if (table.at(n).PhotoFile != m_names[n])
            return false;

    // The records whose links changed lead elsewhere now; the photos stay where they are
    // unless their new links would place them otherwise.
    std::vector<int> changed;
    for (int n = 0; n < count; ++n) {
        const size_t hash = linkHash(table.at(n));
        if (hash != m_linkHashes[size_t(n)]) {
            m_linkHashes[size_t(n)] = hash;
            changed.push_back(n);
        }
    }
    if (!changed.empty()) {
        WalkMapLayout::Targets targets = m_targets;
        for (const int n : changed)
            for (int d = 0; d < DirectionCount; ++d)
                targets[size_t(n)][size_t(d)] =
                    isOn(table.at(n).LinkOn[d]) ? m_resolver->target(n, d).photo : -1;
        if (m_layout == Layout::ByLinks &&
            !WalkMapLayout::keepsPlaces(m_placing, m_targets, targets))
            return false;
        m_targets = std::move(targets);
    }
    Findings read = readFindings(findings, count);
    if (marksOf(read.kinds, start, m_marks.size() && m_marks.back() == Mark::Heading) != m_marks)
        return false; // the legend changes

    std::vector<bool> dirty(m_buckets.size(), false);
    for (const int n : changed)
        dirty[size_t(n) / BucketSize] = true;
    for (int n = 0; n < count; ++n)
        if (read.kinds[size_t(n)] != m_findings.kinds[size_t(n)] ||
            read.lines[size_t(n)] != m_findings.lines[size_t(n)])
            dirty[size_t(n) / BucketSize] = true;
    // With a frame drawn both photos are on the map; without, neither is.
    if (m_currentFrame && m_current != m_drawnCurrent) {
        dirty[size_t(m_drawnCurrent) / BucketSize] = true;
        dirty[size_t(m_current) / BucketSize] = true;
    }
    m_findings = std::move(read);
    m_drawnCurrent = m_current;
    for (size_t bucket = 0; bucket < m_buckets.size(); ++bucket) {
        if (!dirty[bucket])
            continue;
        // The legend stands above the map's top-left corner: a change that moves the corner
        // moves the legend.
        const std::vector<QRectF> was = bucketBounds(bucket);
        drawBucket(table, bucket);
        const std::vector<QRectF> is = bucketBounds(bucket);
        const QPointF corner = m_contentBounds.topLeft();
        for (size_t item = 0; item < was.size(); ++item) {
            if (!is[item].isNull() && (is[item].left() < corner.x() || is[item].top() < corner.y()))
                return false;
            if (!was[item].isNull() && ((was[item].left() == corner.x() &&
                                         (is[item].isNull() || is[item].left() != corner.x())) ||
                                        (was[item].top() == corner.y() &&
                                         (is[item].isNull() || is[item].top() != corner.y()))))
                return false;
        }
    }
    if (m_currentFrame)
        placeCurrentFrame(m_current);
    scene()->setSceneRect(scene()->itemsBoundingRect().adjusted(-20, -20, 20, 20));
    return true;
}

std::vector<QRectF> WalkMapWidget::bucketBounds(size_t bucket) const {
    std::vector<QRectF> bounds;
    for (const MapLinesItem *item : m_buckets[bucket].items)
        bounds.push_back(item->sceneBoundingRect());
    return bounds;
}

void WalkMapWidget::placeCurrentFrame(int photo) {
    const QPointF topLeft =
        m_centres[size_t(photo)] - QPointF(ThumbnailWidth / 2.0, ThumbnailHeight / 2.0);
    static_cast<QGraphicsRectItem *>(m_currentFrame)
        ->setRect(QRectF(topLeft, QSizeF(ThumbnailWidth, ThumbnailHeight)).adjusted(-2, -2, 2, 2));
}

void WalkMapWidget::drawBucket(const PhotoTable &table, size_t bucket) {
    const int first = int(bucket * BucketSize);
    const int last = std::min(table.count(), first + BucketSize);
    // One path per kind of line: thousands of links draw as a handful of items.
    QPainterPath lines[LineKinds];
    QPainterPath frames;
    QPainterPath unreachableFrames;
    QPainterPath deadEndDiscs;
    QPainterPath deadEndBars;
    for (int n = first; n < last; ++n) {
        const QPointF from = m_centres[size_t(n)];
        const PhotoRecord &record = table.at(n);
        for (int d = 0; d < DirectionCount; ++d) {
            if (!isOn(record.LinkOn[d]))
                continue;
            const int t = m_targets[size_t(n)][size_t(d)];
            if (t == n)
                continue;
            if (t < 0) {
                // A broken link: a short arrow its way, ending in a cross.
                QPainterPath &broken = lines[BrokenLine];
                const QPointF b = from + QPointF(WalkMapLayout::step(d)) * (CellWidth * 0.45);
                addArrow(broken, rimPoint(from, b), b);
                broken.moveTo(b + QPointF(-4, -4));
                broken.lineTo(b + QPointF(4, 4));
                broken.moveTo(b + QPointF(-4, 4));
                broken.lineTo(b + QPointF(4, -4));
                continue;
            }
            const QPointF to = m_centres[size_t(t)];
            // The two arrows of a pair run side by side, each on its right.
            const QLineF line(from, to);
            const QPointF normal =
                QPointF(-line.dy(), line.dx()) / std::max(1.0, line.length()) * 4;
            addArrow(lines[m_findings.lines[size_t(n)][size_t(d)]], rimPoint(from, to) + normal,
                     rimPoint(to, from) + normal);
        }
        const QPointF topLeft = from - QPointF(ThumbnailWidth / 2.0, ThumbnailHeight / 2.0);
        const QRectF frame =
            QRectF(topLeft, QSizeF(ThumbnailWidth, ThumbnailHeight)).adjusted(-1, -1, 1, 1);
        const unsigned kinds = m_findings.kinds[size_t(n)];
        if (n == m_current)
            ; // framed by the current frame
        else if (kinds & (1u << WalkFinding::Unreachable))
            unreachableFrames.addRect(frame);
        else
            frames.addRect(frame);
        if (kinds & (1u << WalkFinding::DeadEnd))
            addDeadEndMark(deadEndDiscs, deadEndBars, frame.topRight());
    }
    Bucket &items = m_buckets[bucket];
    for (int kind = 0; kind < LineKinds; ++kind)
        items.items[size_t(kind)]->setLines(lines[kind]);
    items.items[FramesItem]->setLines(frames);
    items.items[UnreachableFramesItem]->setLines(unreachableFrames);
    items.items[DeadEndDiscsItem]->setLines(deadEndDiscs);
    items.items[DeadEndBarsItem]->setLines(deadEndBars);
}

void WalkMapWidget::drawWalk(const PhotoTable &table, const std::vector<WalkFinding> &findings,
                             int start) {
    QGraphicsScene *map = scene();
    map->clear();
    m_centres.assign(size_t(table.count()), QPointF());
    m_photoByCell.clear();
    m_names.clear();
    m_marks.clear();
    m_buckets.clear();
    m_currentFrame = nullptr;
    m_selectionFrames = nullptr;
    m_drawnTable = nullptr;
    // Nothing before a folder is loaded: the window's blank record is no photo.
    if (table.count() == 0 || (table.count() == 1 && table.at(0).PhotoFile.isEmpty())) {
        map->setSceneRect(QRectF());
        return;
    }
    const bool byPosition = m_layout == Layout::ByPosition;
    m_resolver.emplace(table);
    m_targets = WalkChecker::linkTargets(table, *m_resolver);
    m_placing = byPosition ? WalkMapPositionLayout::place(captures(), table.count())
                           : WalkMapLayout::place(m_targets, start);
    const WalkMapLayout::Result &layout = m_placing;
    m_linkHashes.assign(size_t(table.count()), 0);
    for (int n = 0; n < table.count(); ++n) {
        const QPoint cell = layout.cells[size_t(n)];
        m_centres[size_t(n)] = WalkMapLayout::centre(cell);
        m_photoByCell.insert(cellKey(cell.x(), cell.y()), n);
        m_names.push_back(table.at(n).PhotoFile);
        m_linkHashes[size_t(n)] = linkHash(table.at(n));
    }
    m_findings = readFindings(findings, table.count());

    // The items of each run of photos, made empty, in the order they are drawn in.
    m_buckets.resize((size_t(table.count()) + BucketSize - 1) / BucketSize);
    const QPen linePens[LineKinds] = {
        QPen(LinkColor, 1.4), QPen(WalkBadgePainter::color(WalkFinding::OneWay), 2.2),
        QPen(WalkBadgePainter::color(WalkFinding::Stale), 2.2, Qt::DashLine),
        QPen(WalkBadgePainter::color(WalkFinding::Broken), 2.2)};
    const auto addItem = [map](const QPen &pen, const QBrush &brush, double z) {
        MapLinesItem *item = addLines(map, QPainterPath(), pen, brush);
        item->setZValue(z);
        return item;
    };
    for (Bucket &bucket : m_buckets)
        for (int kind = 0; kind < LineKinds; ++kind)
            bucket.items[size_t(kind)] = addItem(linePens[kind], Qt::NoBrush, 0);

    const QFont labelFont = this->labelFont();
    addProposals(table, labelFont);
    m_drawnProposals = m_proposals;
    bool headings = false;
    if (byPosition) {
        addHeadings(captures());
        headings =
            std::any_of(captures().begin(), captures().end(),
                        [](const PhotoCapture &capture) { return capture.heading.has_value(); });
    }
    m_marks = marksOf(m_findings.kinds, start, headings);
    std::vector<QPointF> topLefts;
    topLefts.reserve(size_t(table.count()));
    for (int n = 0; n < table.count(); ++n) {
        const QPointF topLeft =
            m_centres[size_t(n)] - QPointF(ThumbnailWidth / 2.0, ThumbnailHeight / 2.0);
        topLefts.push_back(topLeft);
        if (n == start) {
            QGraphicsSimpleTextItem *flag =
                map->addSimpleText(StartSign + QStringLiteral(" начало"), labelFont);
            flag->setBrush(StartColor);
            flag->setPos(topLeft + QPointF(0, -14));
        }
    }
    map->addItem(new MapPhotosItem(std::move(topLefts), m_names, m_pictures, labelFont));
    for (Bucket &bucket : m_buckets) {
        bucket.items[FramesItem] = addItem(QPen(QColor(0x80, 0x80, 0x80), 1), Qt::NoBrush, 0);
        bucket.items[UnreachableFramesItem] =
            addItem(QPen(WalkBadgePainter::color(WalkFinding::Unreachable), 2, Qt::DashLine),
                    Qt::NoBrush, 0);
    }
    for (Bucket &bucket : m_buckets) {
        bucket.items[DeadEndDiscsItem] =
            addItem(Qt::NoPen, WalkBadgePainter::color(WalkFinding::DeadEnd), 2);
        bucket.items[DeadEndBarsItem] = addItem(DeadEndBarPen, Qt::NoBrush, 2);
    }
    m_drawnCurrent = m_current;
    for (size_t bucket = 0; bucket < m_buckets.size(); ++bucket)
        drawBucket(table, bucket);
    const auto firstApart = std::find(layout.apart.begin(), layout.apart.end(), true);
    if (firstApart != layout.apart.end()) {
        QGraphicsSimpleTextItem *heading =
            map->addSimpleText(byPosition ? QStringLiteral("Место съёмки неизвестно:")
                                          : QStringLiteral("Не связаны ни с одной фотографией:"),
                               labelFont);
        heading->setPos(m_centres[size_t(firstApart - layout.apart.begin())] -
                        QPointF(ThumbnailWidth / 2.0, ThumbnailHeight / 2.0 + 16));
    }
    // The frames of the current and the chosen photos belong to the window, not to the walk:
    // the legend stands where it would without them.
    m_contentBounds = map->itemsBoundingRect();
    if (m_current >= 0 && m_current < table.count()) {
        m_currentFrame = map->addRect(QRectF(), QPen(CurrentColor, 3));
        m_currentFrame->setZValue(1);
        placeCurrentFrame(m_current);
    }
    drawSelection();
    addLegend(labelFont);
    map->setSceneRect(map->itemsBoundingRect().adjusted(-20, -20, 20, 20));
    m_drawnTable = &table;
    m_drawnStart = start;
    m_drawnLayout = m_layout;
    if (std::exchange(m_recentre, false)) {
        // The whole map, never enlarged, as small as the wheel may make it; centred on the
        // current photo.
        const QRectF all = map->sceneRect();
        const double zoom = std::clamp(
            std::min(viewport()->width() / all.width(), viewport()->height() / all.height()),
            MinimumZoom, 1.0);
        setTransform(QTransform::fromScale(zoom, zoom));
        centerOn(m_currentFrame ? m_currentFrame->sceneBoundingRect().center() : all.center());
    }
}

void WalkMapWidget::addProposals(const PhotoTable &table, const QFont &font) {
    QGraphicsScene *map = scene();
    QPainterPath arrows;
    for (const LinkSuggestion &proposal : m_proposals) {
        if (proposal.photo >= table.count() || proposal.target >= table.count())
            continue;
        const QPointF from = m_centres[size_t(proposal.photo)];
        const QPointF to = m_centres[size_t(proposal.target)];
        const QLineF line(from, to);
        const QPointF normal = QPointF(-line.dy(), line.dx()) / std::max(1.0, line.length()) * 4;
        addArrow(arrows, rimPoint(from, to) + normal, rimPoint(to, from) + normal);
        QGraphicsSimpleTextItem *label =
            map->addSimpleText(QString::number(proposal.confidence, 'f', 2), font);
        label->setBrush(ProposalColor);
        label->setPos(line.center() + normal * 2 - label->boundingRect().center());
    }
    addLines(map, arrows, QPen(ProposalColor, 1.6, Qt::DashLine));
}

void WalkMapWidget::setSelectedPhotos(std::vector<int> photos) {
    m_selected = std::move(photos);
    drawSelection();
}

void WalkMapWidget::drawSelection() {
    delete m_selectionFrames;
    m_selectionFrames = nullptr;
    QPainterPath frames;
    for (const int photo : m_selected)
        if (photo >= 0 && size_t(photo) < m_centres.size())
            frames.addRect(QRectF(m_centres[size_t(photo)] -
                                      QPointF(ThumbnailWidth / 2.0 + 5, ThumbnailHeight / 2.0 + 5),
                                  QSizeF(ThumbnailWidth + 10, ThumbnailHeight + 10)));
    if (frames.isEmpty())
        return;
    m_selectionFrames = scene()->addPath(frames, QPen(palette().color(QPalette::Highlight), 3));
    m_selectionFrames->setZValue(1);
}

void WalkMapWidget::addHeadings(const std::vector<PhotoCapture> &captures) {
    QPainterPath wedges;
    for (size_t n = 0; n < captures.size() && n < m_centres.size(); ++n)
        if (captures[n].heading)
            addWedge(wedges, m_centres[n], WedgeRadius, *captures[n].heading);
    QGraphicsPathItem *item = scene()->addPath(wedges, Qt::NoPen, HeadingColor);
    item->setZValue(-1);
}

void WalkMapWidget::addLegend(const QFont &font) {
    // Above the map's top-left corner, so that a saved map explains itself.
    QGraphicsScene *map = scene();
    QPointF at = m_contentBounds.topLeft() - QPointF(0, 30);
    const auto entry = [&](const QPen &pen, const QString &text, bool cross) {
        QPainterPath mark;
        addArrow(mark, at + QPointF(0, 6), at + QPointF(26, 6));
        if (cross) {
            mark.moveTo(at + QPointF(22, 2));
            mark.lineTo(at + QPointF(30, 10));
            mark.moveTo(at + QPointF(22, 10));
            mark.lineTo(at + QPointF(30, 2));
        }
        addLines(map, mark, pen);
        QGraphicsSimpleTextItem *label = map->addSimpleText(text, font);
        label->setPos(at + QPointF(36, -1));
        at.rx() += 36 + label->boundingRect().width() + 18;
    };
    entry(QPen(LinkColor, 1.4), QStringLiteral("ссылка"), false);
    entry(QPen(WalkBadgePainter::color(WalkFinding::OneWay), 2.2), QStringLiteral("односторонняя"),
          false);
    entry(QPen(WalkBadgePainter::color(WalkFinding::Stale), 2.2, Qt::DashLine),
          QStringLiteral("устаревшая"), false);
    entry(QPen(WalkBadgePainter::color(WalkFinding::Broken), 2.2),
          QStringLiteral("на несуществующую страницу"), true);
    if (!m_proposals.empty())
        entry(QPen(ProposalColor, 1.6, Qt::DashLine), QStringLiteral("предложенная"), false);
    for (const Mark mark : m_marks) {
        switch (mark) {
        case Mark::Start: {
            QGraphicsSimpleTextItem *flag = map->addSimpleText(StartSign, font);
            flag->setBrush(StartColor);
            flag->setPos(at + QPointF(6, -1));
            break;
        }
        case Mark::DeadEnd: {
            QPainterPath disc, bar;
            addDeadEndMark(disc, bar, at + QPointF(11, 6));
            addLines(map, disc, Qt::NoPen, WalkBadgePainter::color(WalkFinding::DeadEnd))
                ->setZValue(2);
            addLines(map, bar, DeadEndBarPen)->setZValue(2);
            break;
        }
        case Mark::Unreachable:
            map->addRect(QRectF(at + QPointF(0, -2), QSizeF(22, 16)),
                         QPen(WalkBadgePainter::color(WalkFinding::Unreachable), 2, Qt::DashLine));
            break;
        case Mark::Heading: {
            QPainterPath wedge;
            addWedge(wedge, at + QPointF(11, 14), 16, 0);
            map->addPath(wedge, Qt::NoPen, HeadingColor);
            break;
        }
        }
        QGraphicsSimpleTextItem *label = map->addSimpleText(markTitle(mark), font);
        label->setPos(at + QPointF(30, -1));
        at.rx() += 30 + label->boundingRect().width() + 18;
    }
}

QString WalkMapWidget::markTitle(Mark mark) {
    switch (mark) {
    case Mark::Start:
        return QStringLiteral("начало прогулки");
    case Mark::DeadEnd:
        return QStringLiteral("тупик: дальше ссылок нет");
    case Mark::Unreachable:
        return QStringLiteral("недостижимая фотография");
    case Mark::Heading:
        return QStringLiteral("направление съёмки");
    }
    return QString();
}

QFont WalkMapWidget::labelFont() const {
    QFont small = font();
    small.setPixelSize(10);
    return small;
}

QString WalkMapWidget::shownName(int photo) const {
    return shortenedName(m_names.value(photo), labelFont());
}

int WalkMapWidget::photoAt(QPointF scenePos) const {
    const int x = qRound(scenePos.x() / CellWidth);
    const int y = qRound(scenePos.y() / CellHeight);
    const int photo = m_photoByCell.value(cellKey(x, y), -1);
    if (photo < 0)
        return -1;
    const QPointF offset = scenePos - m_centres[size_t(photo)];
    return std::abs(offset.x()) <= ThumbnailWidth / 2.0 &&
                   std::abs(offset.y()) <= ThumbnailHeight / 2.0
               ? photo
               : -1;
}

QPointF WalkMapWidget::photoCentre(int photo) const {
    return m_centres.at(size_t(photo));
}

bool WalkMapWidget::viewportEvent(QEvent *event) {
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int photo = photoAt(mapToScene(help->pos()));
        if (photo >= 0 && photo < m_names.size())
            QToolTip::showText(help->globalPos(), m_names[size_t(photo)], viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QGraphicsView::viewportEvent(event);
}

void WalkMapWidget::wheelEvent(QWheelEvent *event) {
    const double factor = std::pow(1.0015, event->angleDelta().y());
    const double zoom = transform().m11() * factor;
    if (zoom < MinimumZoom || zoom > MaximumZoom)
        return;
    scale(factor, factor);
    event->accept();
}

void WalkMapWidget::mousePressEvent(QMouseEvent *event) {
    const int photo =
        event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)
            ? photoAt(mapToScene(event->position().toPoint()))
            : -1;
    if (photo < 0) {
        QGraphicsView::mousePressEvent(event);
        return;
    }
    std::vector<int> chosen = m_selected;
    if (std::find(chosen.begin(), chosen.end(), photo) != chosen.end())
        std::erase(chosen, photo);
    else
        chosen.insert(std::upper_bound(chosen.begin(), chosen.end(), photo), photo);
    emit selectionRequested(chosen);
    event->accept();
}

void WalkMapWidget::mouseDoubleClickEvent(QMouseEvent *event) {
    const int photo = photoAt(mapToScene(event->position().toPoint()));
    if (photo >= 0)
        emit photoActivated(photo);
    else
        QGraphicsView::mouseDoubleClickEvent(event);
}

QRectF WalkMapWidget::pictureRect() const {
    return scene()->sceneRect();
}

void WalkMapWidget::saveMap(const QString &path) {
    for (QGraphicsItem *frame : {m_currentFrame, m_selectionFrames})
        if (frame)
            frame->hide();
    const auto frameBack = qScopeGuard([this] {
        for (QGraphicsItem *frame : {m_currentFrame, m_selectionFrames})
            if (frame)
                frame->show();
    });
    const QRectF source = pictureRect();
    const QSize size = source.size().toSize().expandedTo(QSize(1, 1));
    QSaveFile file(path);
    const auto fail = [&path](const QString &why) {
        return FileError(
            QStringLiteral("Схему прогулки не удалось записать в %1: %2").arg(path, why));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw fail(file.errorString());
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Схема прогулки"));
        QPainter painter;
        if (!painter.begin(&svg))
            throw fail(QStringLiteral("не удалось начать рисунок"));
        scene()->render(&painter, QRectF(QPointF(0, 0), size), source);
        painter.end();
    } else {
        QImage image(size, QImage::Format_RGB32);
        image.fill(scene()->backgroundBrush().color());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        scene()->render(&painter, QRectF(image.rect()), source);
        painter.end();
        if (!image.save(&file, "PNG"))
            throw fail(file.errorString());
    }
    if (file.error() != QFileDevice::NoError)
        throw fail(file.errorString());
    if (!file.commit())
        throw fail(file.errorString());
}

} // namespace pelorin
