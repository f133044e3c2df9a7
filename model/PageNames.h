#pragma once

#include <QString>

namespace pelorin {

// A file name up to, not including, its last "."; the empty text when it has no ".".
QString pageBaseName(const QString &fileName);
// The page file of a photo: its page base name followed by ".htm".
QString pageFileName(const QString &photoFileName);

} // namespace pelorin
