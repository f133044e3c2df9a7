#include "Direction.h"

#include "IndexError.h"

namespace pelorin {

QString directionTitle(int direction) {
    static const QString titles[DirectionCount] = {
        QStringLiteral("Влево-вверх"), QStringLiteral("Вверх"),  QStringLiteral("Вправо-вверх"),
        QStringLiteral("Влево"),       QStringLiteral("Вперёд"), QStringLiteral("Вправо"),
        QStringLiteral("Влево-вниз"),  QStringLiteral("Вниз"),   QStringLiteral("Вправо-вниз"),
    };
    if (direction < 0 || direction >= DirectionCount)
        throw IndexError(
            QStringLiteral("Направления %1 нет: направления нумеруются от 0 до 8").arg(direction));
    return titles[direction];
}

} // namespace pelorin
