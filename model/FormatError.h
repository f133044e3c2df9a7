// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Error.h"

namespace pelorin {

// A text that should be a decimal integer is not, or a page lacks its data block.
class FormatError : public Error {
public:
    using Error::Error;
};

} // namespace pelorin
