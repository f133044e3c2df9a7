// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

namespace pelorin::bench {

// Writes JPEG photos with photographic-looking content (sky and ground gradients, shaded
// shapes, fine grain and coarse texture), so that their entropy decode costs about what a
// camera photo's does. The same seed gives the same photo; the tests' JPEG writer encodes it.
class SyntheticPhotoWriter {
public:
    static void write(const QString &path, QSize size, quint32 seed, int quality);
};

} // namespace pelorin::bench
