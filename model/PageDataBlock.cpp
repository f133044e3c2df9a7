#include "PageDataBlock.h"

namespace pelorin {

} // namespace pelorin
