#include "PageGenerator.h"

namespace pelorin {

} // namespace pelorin
