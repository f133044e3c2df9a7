// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageTemplates.h"

namespace pelorin {

QStringList PageTemplates::startHead() {
    return {
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>Pelorin</TITLE>"),
        QStringLiteral(
            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\">"),
        QStringLiteral("</HEAD>"),
        QStringLiteral(
            "<BODY BGCOLOR=#FFFFFF LEFTMARGIN=0 TOPMARGIN=0 MARGINWIDTH=0 MARGINHEIGHT=0>"),
    };
}

QStringList PageTemplates::generatorCommentLines() {
    return {
        QStringLiteral("<!-- PELORIN Вирта -->"),
        QStringLiteral("<!-- Версия 1.1 Орвена 2006 г. -->"),
    };
}

QStringList PageTemplates::startUpHead() {
    return startHead() + generatorCommentLines();
}

QStringList PageTemplates::startTail() {
    return {QStringLiteral("</BODY>"), QStringLiteral("</HTML>")};
}

} // namespace pelorin
