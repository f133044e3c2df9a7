// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoSnapshot.h"

#include "TextFlag.h"

namespace pelorin {

namespace {

int newIndexOf(const std::vector<int> &newIndex, int photo) {
    return photo >= 0 && photo < int(newIndex.size()) ? newIndex[size_t(photo)] : -1;
}

} // namespace

bool PhotoSnapshot::remap(const std::vector<int> &newIndex) {
    const int now = newIndexOf(newIndex, photo);
    if (now < 0)
        return false;
    photo = now;
    for (size_t direction = 0; direction < record.LinkPhoto.size(); ++direction) {
        QString &target = record.LinkPhoto[direction];
        bool number = false;
        const int before = target.toInt(&number);
        if (isOn(record.LinkOn[direction]) && number && before >= 0)
            target = QString::number(newIndexOf(newIndex, before));
    }
    return true;
}

} // namespace pelorin
