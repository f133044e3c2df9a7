#include "PageTextFile.h"

namespace pelorin {

} // namespace pelorin
