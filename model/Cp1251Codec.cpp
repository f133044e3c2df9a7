#include "Cp1251Codec.h"

namespace pelorin {

} // namespace pelorin
