// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageDataBlock.h"

#include "Cp1251Codec.h"
#include "FormatError.h"
#include "PageNames.h"
#include "PageSettingsChecker.h"
#include "PageTextFile.h"

#include <QDir>

#include <type_traits>

namespace pelorin {

namespace {

constexpr int ImageWidthLine = 11;
constexpr int LastValueLine = 48;

// The value that line (1..48, counted from the marker) carries, or nullptr for the two
// image size lines, which are not part of the record. One table for writer and reader,
// so the two cannot disagree on the order.
template <typename Record, typename Settings>
auto *blockValue(Record &record, Settings &settings, int line) {
    using Value = std::remove_reference_t<decltype((record.PhotoComment))>;
    if (line >= 13)
        return &(line < 22   ? record.LinkPage
                 : line < 31 ? record.LinkPhoto
                 : line < 40 ? record.LinkTitle
                             : record.LinkOn)[(line - 13) % DirectionCount];
    Value *const header[] = {
        &record.StretchV,
        &record.StretchH,
        &record.PhotoComment,
        &record.InvertBorder,
        &record.UseScript,
        &record.ShowNavPanel,
        &record.ShowComment,
        &settings.FrameName,
        &settings.NavLayerId,
        &settings.LinkPathPrefix,
        nullptr,
        nullptr,
    };
    return header[line - 1];
}

} // namespace

bool PageDataBlock::canHold(const QString &value) {
    return !value.contains(QLatin1Char('\r')) && !value.contains(QLatin1Char('\n'));
}

QStringList PageDataBlock::write(const PhotoRecord &record, const WindowSettings &settings,
                                 int imageWidth, int imageHeight) {
    QStringList lines;
    lines.reserve(LineCount);
    lines << Marker;
    for (int line = 1; line <= LastValueLine; ++line) {
        if (const QString *value = blockValue(record, settings, line)) {
            if (!canHold(*value))
                throw FormatError(QStringLiteral("Строка %1 блока данных страницы не записана: "
                                                 "значение «%2» содержит перевод строки")
                                      .arg(line)
                                      .arg(*value));
            lines << *value;
        } else
            lines << QString::number(line == ImageWidthLine ? imageWidth : imageHeight);
    }
    lines << QStringLiteral("-->");
    return lines;
}

void PageDataBlock::read(const QStringList &lines, PhotoRecord &record, WindowSettings &settings) {
    const qsizetype marker = lines.indexOf(Marker);
    if (marker < 0)
        throw FormatError(QStringLiteral("в странице нет блока данных (строки «%1»)").arg(Marker));
    for (int line = 1; line <= LastValueLine; ++line) {
        const qsizetype entry = marker + line;
        if (entry >= lines.size())
            throw FormatError(
                QStringLiteral("блок данных обрывается перед своей строкой %1").arg(line));
        const QString &text = lines[entry];
        if (QString *value = blockValue(record, settings, line)) {
            // The writer turned characters outside the code page into references.
            *value = Cp1251Codec::decodeReferences(text);
            continue;
        }
        bool ok = false;
        text.toInt(&ok, 10);
        if (!ok)
            throw FormatError(QStringLiteral("строка %1 блока данных, «%2», — не целое число")
                                  .arg(line)
                                  .arg(text));
    }
}

void PageDataBlock::ReadPageData(const QString &folder, const QString &photoFile, int index,
                                 PhotoTable &table) {
    PhotoRecord &record = table.at(index);
    const QString path = QDir(folder).filePath(pageFileName(photoFile));
    const QStringList lines = PageTextFile::readLines(path);
    // The settings are shared by every page: only a page read whole gives them, and only
    // texts that can go into a page.
    WindowSettings settings = table.settings();
    try {
        read(lines, record, settings);
    } catch (const FormatError &error) {
        throw FormatError(
            QStringLiteral("Страница %1 не прочитана: %2").arg(path, error.message()));
    }
    if (const QString problem = PageSettingsChecker::problem(settings); !problem.isEmpty())
        table.noteRefusedSettings(
            {pageFileName(photoFile),
             QStringLiteral("Настройки страницы %1 не приняты, остались прежние: %2")
                 .arg(path, problem)});
    else
        table.settings() = settings;
}

} // namespace pelorin
