// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pelorin {

// Pictures turned from the colours of the ICC profile their photo carries (Adobe RGB, say)
// into sRGB, the colours a web browser assumes for a picture that carries none. Little CMS
// does the sums; the pixels are B, G, R, unused, as DecodedPhoto holds them.
class ColourProfileConverter {
public:
    // Converts pixels in place and returns true; leaves them as they are and returns false
    // when profile is empty, cannot be read (a damaged profile is no reason to refuse a
    // photo), is not an RGB profile or describes sRGB itself (every colour kept within a
    // step).
    static bool toSrgb(QByteArray &pixels, const QByteArray &profile);
};

} // namespace pelorin
