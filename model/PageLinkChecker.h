// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

class PhotoTable;

// A page may be a symbolic link, and writing it then writes the file the link leads to. A
// link that leads to the page of another photo of the same folder ("b.htm -> a.htm") would
// have that photo's page replaced by this one's: such a page is not written. A link to a
// file elsewhere, no page of the walk, is written through as before.
class PageLinkChecker {
public:
    // Throws FileError naming page (a bare name in folder) and the page it leads to when
    // writing it would replace the page of another photo of table.
    static void check(const QString &folder, const QString &page, const PhotoTable &table);
};

} // namespace pelorin
