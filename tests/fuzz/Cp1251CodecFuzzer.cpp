// SPDX-License-Identifier: GPL-3.0-or-later
// The windows-1251 codec: any bytes decode to a text that encodes to the same bytes; any
// text encodes without fault, and a text of code page characters comes back as it was.
#include "Cp1251Codec.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace pelorin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    if (Cp1251Codec::encode(Cp1251Codec::decode(bytes)) != bytes)
        std::abort();

    // The same input read as UTF-16 text.
    const QString text(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QByteArray encoded = Cp1251Codec::encode(text);
    bool inCodePage = true;
    for (const QChar c : text)
        inCodePage = inCodePage && Cp1251Codec::encode(QStringView(&c, 1)).size() == 1;
    if (inCodePage && Cp1251Codec::decode(encoded) != text)
        std::abort();
    return 0;
}
