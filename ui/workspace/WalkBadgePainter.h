// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "WalkFinding.h"

#include <QColor>
#include <QString>

class QPainter;
class QRect;

namespace pelorin {

// The small badges a thumbnail carries for the findings of its photo: one round mark with
// a letter per kind, in the kind's colour, along the top of the image.
class WalkBadgePainter {
public:
    static constexpr int BadgeSize = 14;

    // kinds holds one bit per WalkFinding::Kind.
    static void paint(QPainter &painter, const QRect &image, unsigned kinds);
    // One line per kind in kinds: its letter and what it means, for the tool tip.
    static QString legend(unsigned kinds);

    static QColor color(WalkFinding::Kind kind);
    static QString letter(WalkFinding::Kind kind);
    // The kind in the user's words, as the walk check groups its lines.
    static QString title(WalkFinding::Kind kind);
};

} // namespace pelorin
