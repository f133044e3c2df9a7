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
    // text on one line, cut after at most length characters at the end of a word, an
    // ellipsis in place of the rest; a first word longer than length is cut within it.
    static QString shortened(const QString &text, int length);
    // text on one line, each word longer than length shortened in its middle ("IMG_2024…
    // 0517_1020"), so that a narrow column breaks it only between words.
    static QString wordsShortened(const QString &text, int length);
};

} // namespace pelorin
