// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QSize>

namespace pelorin {

// Scales a picture of 32-bit pixels (B, G, R, unused; rows without padding) down by area:
// every output pixel is the mean of the part of the source it covers, source pixels cut by
// its edges counting by the share they lie inside. Done one axis after the other, rows
// first, in fixed point.
class PhotoResampler {
public:
    // source holds size; to is no larger either way (an equal size copies).
    static QByteArray shrink(const QByteArray &source, QSize size, QSize to);
};

} // namespace pelorin
