// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// Texts put into published web pages (UTF-8 HTML), where names of the user's files and
// their comments may hold any character.
class WebText {
public:
    // Text for an element's content or a quoted attribute value: & < > " ' as references.
    static QString html(const QString &text);
    // A relative address of a file of the site: every path segment percent-encoded in UTF-8
    // (spaces, quotes, '#', '?', '%', ',' and every letter outside ASCII included), the '/'
    // between segments kept.
    static QString url(const QString &relativePath);
    // url(), ready for an attribute: html(url(path)).
    static QString urlAttribute(const QString &relativePath);
};

} // namespace pelorin
