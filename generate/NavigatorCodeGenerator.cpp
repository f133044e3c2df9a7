#include "NavigatorCodeGenerator.h"

namespace pelorin {

} // namespace pelorin
