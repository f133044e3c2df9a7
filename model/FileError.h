#pragma once

#include "Error.h"

namespace pelorin {

// A file that cannot be opened, read, decoded or written.
class FileError : public Error {
public:
    using Error::Error;
};

} // namespace pelorin
