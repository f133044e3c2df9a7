// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Error.h"

namespace pelorin {

// A photo index outside the photo table, or a direction outside 0..8.
class IndexError : public Error {
public:
    using Error::Error;
};

} // namespace pelorin
