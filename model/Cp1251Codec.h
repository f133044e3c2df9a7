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
};

} // namespace pelorin
