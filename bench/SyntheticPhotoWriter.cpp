// SPDX-License-Identifier: GPL-3.0-or-later
#include "SyntheticPhotoWriter.h"

#include "TestPhotos.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>

namespace pelorin::bench {

namespace {

// xorshift32: fast and good enough for grain.
struct Random {
    quint32 state;
    quint32 next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int range(int low, int high) { return low + int(next() % quint32(high - low + 1)); }
};

struct Rgb {
    int r, g, b;
};

Rgb mix(Rgb a, Rgb b, int t, int scale) // t of scale towards b
{
    return {a.r + (b.r - a.r) * t / scale, a.g + (b.g - a.g) * t / scale,
            a.b + (b.b - a.b) * t / scale};
}

uchar clampByte(int value) {
    return uchar(std::clamp(value, 0, 255));
}

} // namespace

void SyntheticPhotoWriter::write(const QString &path, QSize size, quint32 seed, int quality) {
    const int width = size.width(), height = size.height();
    Random random{seed * 2654435761u + 1};
    QImage image(size, QImage::Format_RGB888);

    // Sky over ground, the horizon somewhere in the middle.
    const int horizon = height * random.range(35, 60) / 100;
    const Rgb skyTop{random.range(40, 90), random.range(90, 140), random.range(170, 230)};
    const Rgb skyLow{random.range(170, 220), random.range(190, 230), random.range(210, 250)};
    const Rgb groundNear{random.range(40, 90), random.range(60, 110), random.range(20, 50)};
    const Rgb groundFar{random.range(90, 140), random.range(110, 150), random.range(70, 110)};
    for (int y = 0; y < height; ++y) {
        const Rgb base =
            y < horizon ? mix(skyTop, skyLow, y, std::max(1, horizon))
                        : mix(groundFar, groundNear, y - horizon, std::max(1, height - horizon));
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width; ++x) {
            row[x * 3] = clampByte(base.r);
            row[x * 3 + 1] = clampByte(base.g);
            row[x * 3 + 2] = clampByte(base.b);
        }
    }

    // Shaded ellipses and boxes: buildings, trees, people.
    const int shapes = random.range(8, 16);
    for (int s = 0; s < shapes; ++s) {
        const int w = width * random.range(5, 30) / 100, h = height * random.range(5, 40) / 100;
        const int left = random.range(0, width - w), top = random.range(0, height - h);
        const Rgb light{random.range(60, 255), random.range(60, 255), random.range(60, 255)};
        const Rgb dark = mix(light, Rgb{0, 0, 0}, random.range(30, 80), 100);
        const bool ellipse = random.next() & 1;
        for (int y = top; y < top + h; ++y) {
            uchar *row = image.scanLine(y);
            const Rgb shade = mix(light, dark, y - top, h);
            for (int x = left; x < left + w; ++x) {
                if (ellipse) {
                    const qint64 dx = 2 * (x - left) - w, dy = 2 * (y - top) - h;
                    if (dx * dx * h * h + dy * dy * w * w > qint64(w) * w * h * h)
                        continue;
                }
                row[x * 3] = clampByte(shade.r);
                row[x * 3 + 1] = clampByte(shade.g);
                row[x * 3 + 2] = clampByte(shade.b);
            }
        }
    }

    // Grain everywhere and coarse texture (grass, leaves) below the horizon.
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        const int texture = y < horizon ? 3 : 14;
        for (int x = 0; x < width; ++x) {
            const quint32 bits = random.next();
            const int grain = int(bits & 7) - 4 + (int((bits >> 3) % (2 * texture + 1)) - texture);
            row[x * 3] = clampByte(row[x * 3] + grain);
            row[x * 3 + 1] = clampByte(row[x * 3 + 1] + grain + int((bits >> 12) & 3) - 1);
            row[x * 3 + 2] = clampByte(row[x * 3 + 2] + grain);
        }
    }

    const QFileInfo file(path);
    test::writeFile(file.path(), file.fileName(), test::jpegBytes(image, quality));
}

} // namespace pelorin::bench
