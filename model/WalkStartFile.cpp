// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkStartFile.h"

#include "AtomicFileWriter.h"
#include "FileError.h"
#include "PlainFileReader.h"

#include <QDir>

namespace pelorin {

namespace {

const QString StartKey = QStringLiteral("start=");

} // namespace

QString WalkStartFile::read(const QString &folder) {
    QString text;
    try {
        // A pipe in the file's place is never waited on.
        text = QString::fromUtf8(PlainFileReader::read(QDir(folder).filePath(FileName), MaxSize,
                                                       QStringLiteral("файл слишком велик")));
    } catch (const FileError &) {
        return QString();
    }
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(StartKey))
            return line.mid(StartKey.size());
    }
    return QString();
}

void WalkStartFile::write(const QString &folder, const QString &photoFile) {
    const QString path = QDir(folder).filePath(FileName);
    if (photoFile.contains(QLatin1Char('\n')) || photoFile.contains(QLatin1Char('\r')))
        throw FileError(QStringLiteral("Начало прогулки не записано в %1: в имени фотографии "
                                       "есть перевод строки")
                            .arg(path));
    const QByteArray bytes =
        photoFile.isEmpty() ? QByteArray() : (StartKey + photoFile + QLatin1Char('\n')).toUtf8();
    AtomicFileWriter::write(path, bytes, AtomicFileWriter::Link::Followed);
}

} // namespace pelorin
