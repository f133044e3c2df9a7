// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace pelorin {

// The windows-1251 code page of the page files.
class Cp1251Codec {
public:
    static QString decode(QByteArrayView bytes);
    // A character the code page cannot hold becomes an HTML numeric character
    // reference (&#N;), so nothing typed is lost and browsers still show it.
    static QByteArray encode(QStringView text);
    // Turns back exactly the references encode makes (&#N; with N decimal without leading
    // zeros, for a character the code page cannot hold); every other text stays as it is.
    static QString decodeReferences(const QString &text);
};

} // namespace pelorin
