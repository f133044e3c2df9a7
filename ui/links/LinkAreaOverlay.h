// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Direction.h"
#include "LinkAreaLayout.h"

#include <QObject>
#include <array>

class QColor;

namespace pelorin {

class LinkAreaShape;
class PreviewFrameWidget;

// AreaShapes: the nine link areas Shape0 to Shape8 over the preview image, each placed
// where the page's image map puts its direction.
class LinkAreaOverlay : public QObject {
    Q_OBJECT
public:
    explicit LinkAreaOverlay(PreviewFrameWidget &frame);

    LinkAreaShape *shape(int direction) const { return m_shapes.at(direction); }

    // ShowLinkAreas: the visible areas, in the photo's picture pixels, above the preview
    // image at the scale it is shown; the others hidden.
    void showAreas(const LinkAreas &areas);
    void hideAreas();
    void setInverted(bool inverted);
    void setPenColor(const QColor &color);

private:
    PreviewFrameWidget &m_frame;
    std::array<LinkAreaShape *, DirectionCount> m_shapes{};
};

} // namespace pelorin
