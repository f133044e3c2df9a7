#include "PageTextFile.h"

#include "Cp1251Codec.h"
#include "FileError.h"

#include <QFile>
#include <QSaveFile>

namespace pelorin {

QStringList PageTextFile::splitLines(const QString &text) {
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const QStringView rest = nul < 0 ? QStringView(text) : QStringView(text).left(nul);

    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QChar c = rest[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines << rest.mid(start, i - start).toString();
        if (c == u'\r' && i + 1 < rest.size() && rest[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < rest.size())
        lines << rest.mid(start).toString();
    return lines;
}

QStringList PageTextFile::readLines(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return splitLines(Cp1251Codec::decode(bytes));
}

void PageTextFile::writeLines(const QString &path, const QStringList &lines) {
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1251Codec::encode(line) + "\r\n";

    QSaveFile file(path);
    // Nothing replaces the old file until commit() has everything on disk.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

} // namespace pelorin
