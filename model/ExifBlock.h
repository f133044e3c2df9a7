// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace pelorin {

// What the program reads from a photo's EXIF block: the orientation of its first image and
// the JPEG thumbnail a camera embeds there. Damaged data yields what could be read; the
// block never stops a photo from being shown.
class ExifBlock {
public:
    static constexpr int Upright = 1;

    // segment: the content of the APP1 segment ("Exif", two zero bytes, the TIFF structure);
    // anything else gives an empty block.
    explicit ExifBlock(const QByteArray &segment);

    // 1 to 8 as EXIF numbers them; Upright without the tag or with a value out of range.
    int orientation() const { return m_orientation; }
    // The embedded thumbnail's bytes as stored (normally a JPEG); empty when there is none.
    const QByteArray &thumbnail() const { return m_thumbnail; }

private:
    int m_orientation = Upright;
    QByteArray m_thumbnail;
};

} // namespace pelorin
