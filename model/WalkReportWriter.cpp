#include "WalkReportWriter.h"

#include "Direction.h"
#include "PhotoTable.h"

namespace pelorin {

QStringList WalkReportWriter::lines(const PhotoTable &table,
                                    const std::vector<WalkFinding> &findings) {
    const QString none = QStringLiteral("-");
    QStringList lines;
    lines.reserve(qsizetype(findings.size()));
    for (const WalkFinding &finding : findings) {
        const QString other = finding.other >= 0 ? table.at(finding.other).PhotoFile
                              : finding.kind == WalkFinding::Broken ? finding.otherPage
                                                                    : none;
        lines << QStringList{table.at(finding.photo).PhotoFile, WalkFinding::kindWord(finding.kind),
                             finding.direction >= 0 ? directionWord(finding.direction) : none,
                             other}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}

} // namespace pelorin
