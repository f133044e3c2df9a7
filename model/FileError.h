// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Error.h"

#include <sys/types.h>

namespace pelorin {

// A file that cannot be opened, read, decoded or written.
class FileError : public Error {
public:
    using Error::Error;

    // The system's reason for a failed file operation (an errno value), in the user's
    // words: "на диске не осталось места" rather than "No space left on device".
    static QString systemReason(int errorNumber);

    // What a file that is not a plain file is, by its mode, in the user's words.
    static QString kindReason(mode_t mode);
};

} // namespace pelorin
