// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkAreaLayout.h"
#include "PhotoTable.h"

#include <QSize>
#include <QStringList>
#include <vector>

namespace pelorin {

// What a scan of a folder gives: the photo table and what became of each photo's picture.
struct ScanResult {
    PhotoTable table;
    // By photo index: the photo's own pixel size, or an invalid size for a photo whose
    // picture could not be read.
    std::vector<QSize> pixelSizes;
    QStringList refused;    // bare names of the photos that could not be opened
    QStringList failures;   // the errors of those photos, naming each file
    QStringList damaged;    // bare names of the photos shown only as far as they could be read
    bool cancelled = false; // the scan was stopped before the last photo

    // The scan read a picture of photo: it can be shown and laid out.
    bool hasPicture(int photo) const {
        return photo >= 0 && photo < static_cast<int>(pixelSizes.size()) &&
               pixelSizes[size_t(photo)].isValid();
    }
    // The size photo's picture has on its page and in the preview. A photo without one is
    // laid out as the window shows it: in the empty preview, of NoPictureSize.
    QSize pictureSize(int photo) const {
        return hasPicture(photo) ? pagePictureSize(pixelSizes[size_t(photo)]) : NoPictureSize;
    }
    static constexpr QSize NoPictureSize{158, 119};
};

} // namespace pelorin
