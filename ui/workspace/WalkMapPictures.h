// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <functional>

namespace pelorin {

// The pictures of the walk map's photos. The map keeps none of its own: each is decoded
// from the bytes the photo block keeps (ThumbnailCodec) when it is painted, at the size it
// is painted at, in steps of half the map's size; the last ones painted are kept decoded, up
// to Budget bytes, so that the map scrolls and zooms without decoding again what stays in
// view. A picture painted narrower than SmallestWidth shows nothing of the photo, and none
// is decoded: a map of tens of thousands of photos shown whole decodes nothing.
class WalkMapPictures {
public:
    // A photo's picture as the photo block keeps it: compressed, or, for a stand-in, as
    // it is; both empty for a photo without one.
    struct Thumbnail {
        QByteArray compressed;
        QImage kept;
    };
    using Source = std::function<Thumbnail(int photo)>;

    static constexpr int Width = 64;
    static constexpr int Height = 48;
    static constexpr int SmallestWidth = 8; // device pixels
    static constexpr qsizetype Budget = 4 * 1024 * 1024;

    // Where the pictures come from; they are decoded again after forget.
    void setSource(Source source);
    // The photos' pictures changed (other photos, or the folder listed anew).
    void forget();
    // The picture of photo for painting width device pixels wide, Width by Height or a half
    // or a quarter of it each way; null below SmallestWidth and for a photo without one.
    QImage picture(int photo, double width);
    // The bytes the pictures kept decoded take.
    qsizetype keptBytes() const { return m_kept.totalCost(); }

private:
    Source m_source;
    QCache<quint64, QImage> m_kept{Budget}; // by photo and size; cost in bytes
};

} // namespace pelorin
