// SPDX-License-Identifier: GPL-3.0-or-later
#include "Direction.h"

#include "IndexError.h"

namespace pelorin {

namespace {
void checkDirection(int direction) {
    if (direction < 0 || direction >= DirectionCount)
        throw IndexError(
            QStringLiteral("Направления %1 нет: направления нумеруются от 0 до 8").arg(direction));
}
} // namespace

QString directionTitle(int direction) {
    static const QString titles[DirectionCount] = {
        QStringLiteral("Влево-вверх"), QStringLiteral("Вверх"),  QStringLiteral("Вправо-вверх"),
        QStringLiteral("Влево"),       QStringLiteral("Вперёд"), QStringLiteral("Вправо"),
        QStringLiteral("Влево-вниз"),  QStringLiteral("Вниз"),   QStringLiteral("Вправо-вниз"),
    };
    checkDirection(direction);
    return titles[direction];
}

QString directionWord(int direction) {
    static const char *const words[DirectionCount] = {
        "up-left", "up", "up-right", "left", "forward", "right", "down-left", "down", "down-right"};
    checkDirection(direction);
    return QLatin1String(words[direction]);
}

int oppositeDirection(int direction) {
    static constexpr int opposites[DirectionCount] = {DownRight, Down,    DownLeft, Right, Down,
                                                      Left,      UpRight, Up,       UpLeft};
    checkDirection(direction);
    return opposites[direction];
}

} // namespace pelorin
