// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkReportWriter.h"

#include "Direction.h"
#include "PhotoTable.h"

#include <QStringDecoder>

namespace pelorin {

namespace {

// How many bytes a UTF-8 sequence starting with lead claims; 0 for a byte no sequence
// starts with.
int sequenceLength(unsigned char lead) {
    // Leads 0xc0 and 0xc1 are left out because they only begin overlong forms, and leads above
    // 0xf4 would pass U+10FFFF; continuation bytes give 0.
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

} // namespace

QString WalkReportWriter::escape(const QByteArray &name) {
    QString escaped;
    // Each valid character is kept, with backslash, tab, CR and LF escaped so the tab-separated
    // fields of a report line stay apart. Any other byte becomes \xHH, one byte at a time. For
    // example, E2 82 followed by A gives \xE2\x82A, because the three bytes fail to decode as one
    // character.
    for (qsizetype i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const int length = sequenceLength(byte);
        if (length > 0 && i + length <= name.size()) {
            // The decoder refuses overlong forms, surrogates and bad continuation bytes.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString character = utf8(name.mid(i, length));
            if (!utf8.hasError()) {
                if (character == QLatin1String("\\"))
                    escaped += QLatin1String("\\\\");
                else if (character == QLatin1String("\t"))
                    escaped += QLatin1String("\\t");
                else if (character == QLatin1String("\r"))
                    escaped += QLatin1String("\\r");
                else if (character == QLatin1String("\n"))
                    escaped += QLatin1String("\\n");
                else
                    escaped += character;
                i += length;
                continue;
            }
        }
        // The hex is upper case and padded to two digits: byte 0xff gives \xFF.
        escaped += QLatin1String("\\x") +
                   QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        ++i;
    }
    return escaped;
}

// One line per finding, in findings order: photo, kind, direction and other, joined by tabs, with
// a dash for each missing one.
QStringList WalkReportWriter::lines(const PhotoTable &table,
                                    const std::vector<WalkFinding> &findings) {
    const QString none = QStringLiteral("-");
    QStringList lines;
    lines.reserve(qsizetype(findings.size()));
    for (const WalkFinding &finding : findings) {
        // Only these kinds name a page as the other part. When other is a photo index, its file
        // name is used instead, and any kind with neither shows a dash.
        const bool namesPage = finding.kind == WalkFinding::Broken ||
                               finding.kind == WalkFinding::DamagedPage ||
                               finding.kind == WalkFinding::OrphanPage;
        const QString other = finding.other >= 0 ? escape(table.at(finding.other).PhotoFile)
                              : namesPage        ? escape(finding.otherPage)
                                                 : none;
        lines << QStringList{finding.photo >= 0 ? escape(table.at(finding.photo).PhotoFile) : none,
                             WalkFinding::kindWord(finding.kind),
                             finding.direction >= 0 ? directionWord(finding.direction) : none,
                             other}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

} // namespace pelorin
