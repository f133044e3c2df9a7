// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DecodedPhoto.h"

#include <QImage>

namespace pelorin {

// The decoder's pixels as a QImage (Format_RGB32), without copying them: the image owns
// the buffer from here on. A photo without pixels gives a null image.
QImage decodedPhotoImage(DecodedPhoto &&photo);

} // namespace pelorin
