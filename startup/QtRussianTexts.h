// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace pelorin {

// Makes Qt's own texts (dialog buttons, file dialogs, command line help) Russian, whatever
// the system's language, from the translations installed with Qt. The window and the
// batch commands both start with it; an application object must exist.
class QtRussianTexts {
public:
    static void install();
};

} // namespace pelorin
