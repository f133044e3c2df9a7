// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"

#include <QObject>
#include <array>

class QColor;

namespace pelorin {

class LinkAreaShape;
class PreviewFrameWidget;
struct PhotoRecord;

// AreaShapes: the nine link areas Shape0 to Shape8 over the preview image, each placed
// where the page's image map puts its direction.
class LinkAreaOverlay : public QObject {
    Q_OBJECT
public:
    explicit LinkAreaOverlay(PreviewFrameWidget &frame);

    LinkAreaShape *shape(int direction) const { return m_shapes.at(direction); }

    // ShowLinkAreas: the areas of record's links, laid out on the displayed preview, above
    // the preview image; the others hidden.
    void showAreas(const PhotoRecord &record);
    void hideAreas();
    void setInverted(bool inverted);
    void setPenColor(const QColor &color);

private:
    PreviewFrameWidget &m_frame;
    std::array<LinkAreaShape *, DirectionCount> m_shapes{};
};

} // namespace pelorin
