#include "PhotoTable.h"

#include "FormatError.h"
#include "IndexError.h"

namespace pelorin {

void PhotoTable::AddBlankRecord() {
    m_records.push_back(PhotoRecord::blank());
}

void PhotoTable::ClearWorkspace() {
    m_records.clear();
}

static void checkIndex(int index, int count) {
    if (index < 0 || index >= count)
        throw IndexError(
            QStringLiteral("Photo index %1 is out of bounds (0..%2)").arg(index).arg(count - 1));
}

const PhotoRecord &PhotoTable::at(int index) const {
    checkIndex(index, count());
    return m_records[static_cast<size_t>(index)];
}

PhotoRecord &PhotoTable::at(int index) {
    checkIndex(index, count());
    return m_records[static_cast<size_t>(index)];
}

int PhotoTable::linkPhotoIndex(int index, int direction) const {
    if (direction < 0 || direction >= DirectionCount)
        throw IndexError(QStringLiteral("Direction %1 is outside 0..8").arg(direction));
    const QString &text = at(index).LinkPhoto[direction];
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw FormatError(
            QStringLiteral("'%1' is not a valid integer value (photo %2, direction %3)")
                .arg(text)
                .arg(index)
                .arg(direction));
    return value;
}

} // namespace pelorin
