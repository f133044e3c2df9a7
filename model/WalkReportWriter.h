#pragma once

#include "WalkFinding.h"

#include <QStringList>
#include <vector>

namespace pelorin {

class PhotoTable;

// The findings of a walk as lines for scripts:
// photo-file<TAB>kind<TAB>direction<TAB>other-file, with the kind and the direction as
// English words and "-" for a field that does not apply. A broken link's other file is the
// page it leads to.
class WalkReportWriter {
public:
    static QStringList lines(const PhotoTable &table, const std::vector<WalkFinding> &findings);
};

} // namespace pelorin
