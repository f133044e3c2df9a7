// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoRecord.h"

namespace pelorin {

PhotoRecord PhotoRecord::blank() {
    PhotoRecord record;
    const QString off = QStringLiteral("0");
    for (int d = 0; d < DirectionCount; ++d) {
        record.LinkPhoto[d] = QStringLiteral("-1");
        record.LinkTitle[d] = directionTitle(d);
    }
    record.HasPage = off;
    record.Modified = off;
    record.InvertBorder = off;
    record.UseScript = off;
    record.ShowNavPanel = off;
    record.ShowComment = off;
    record.StretchV = off;
    record.StretchH = off;
    return record;
}

} // namespace pelorin
