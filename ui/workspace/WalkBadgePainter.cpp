// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkBadgePainter.h"

#include <QPainter>
#include <QRect>

namespace pelorin {

QColor WalkBadgePainter::color(WalkFinding::Kind kind) {
    switch (kind) {
    case WalkFinding::Broken:
        return QColor(0xd0, 0x1c, 0x1c);
    case WalkFinding::DamagedPage:
        return QColor(0x80, 0x10, 0x10);
    case WalkFinding::Stale:
        return QColor(0x8e, 0x44, 0xad);
    case WalkFinding::Self:
        return QColor(0xc0, 0x40, 0x90);
    case WalkFinding::OneWay:
        return QColor(0xe0, 0x7b, 0x00);
    case WalkFinding::DeadEnd:
        return QColor(0x50, 0x50, 0x50);
    case WalkFinding::Unreachable:
        return QColor(0x1f, 0x6f, 0xd0);
    case WalkFinding::NoPage:
        return QColor(0x9a, 0x9a, 0x9a);
    case WalkFinding::OrphanPage:
        return QColor(0x70, 0x50, 0x30);
    case WalkFinding::Pending:
        return QColor(0x2e, 0x8b, 0x57);
    }
    return Qt::black;
}

QString WalkBadgePainter::letter(WalkFinding::Kind kind) {
    static const QString letters[WalkFinding::KindCount] = {
        QStringLiteral("Б"), QStringLiteral("Д"), QStringLiteral("У"), QStringLiteral("С"),
        QStringLiteral("О"), QStringLiteral("Т"), QStringLiteral("Н"), QStringLiteral("П"),
        QStringLiteral("Ф"), QStringLiteral("Ж")};
    return letters[kind];
}

QString WalkBadgePainter::title(WalkFinding::Kind kind) {
    static const QString titles[WalkFinding::KindCount] = {
        QStringLiteral("Ссылка на страницу, которой нет"),
        QStringLiteral("Страница не прочитана или её данные повреждены: ссылки не видны"),
        QStringLiteral("Ссылка устарела: папка изменилась"),
        QStringLiteral("Ссылка ведёт на эту же страницу"),
        QStringLiteral("Односторонняя ссылка: обратного пути нет"),
        QStringLiteral("Тупик: со страницы никуда не уйти"),
        QStringLiteral("Недостижима: из начала прогулки сюда не ведёт ни один путь"),
        QStringLiteral("Страницы ещё нет"),
        QStringLiteral("Страница осталась, а её фотографии в папке нет"),
        QStringLiteral("Ссылка на страницу, которая ещё не сохранена: её запишет сохранение")};
    return titles[kind];
}

void WalkBadgePainter::paint(QPainter &painter, const QRect &image, unsigned kinds) {
    if (kinds == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(BadgeSize - 4);
    font.setBold(true);
    painter.setFont(font);
    QRect badge(image.right() - BadgeSize - 1, image.top() + 2, BadgeSize, BadgeSize);
    // Right to left, so that the most serious kind stands rightmost.
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind) {
        if (!(kinds & (1u << kind)))
            continue;
        const auto k = WalkFinding::Kind(kind);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(color(k));
        painter.drawEllipse(badge);
        painter.drawText(badge, Qt::AlignCenter, letter(k));
        badge.translate(-(BadgeSize + 1), 0);
    }
    painter.restore();
}

QString WalkBadgePainter::legend(unsigned kinds) {
    QStringList lines;
    for (int kind = 0; kind < WalkFinding::KindCount; ++kind)
        if (kinds & (1u << kind))
            lines << letter(WalkFinding::Kind(kind)) + QStringLiteral(" — ") +
                         title(WalkFinding::Kind(kind));
    return lines.join(QLatin1Char('\n'));
}

} // namespace pelorin
