// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoTable.h"

#include "Direction.h"
#include "FormatError.h"
#include "IndexError.h"

namespace pelorin {

void PhotoTable::AddBlankRecord() {
    m_records.push_back(PhotoRecord::blank());
}

void PhotoTable::ClearWorkspace() {
    m_records.clear();
    m_pageFaults.clear();
    m_orphanPages.clear();
    m_refusedSettings.clear();
}

static void checkIndex(int index, int count) {
    if (index < 0)
        throw IndexError(QStringLiteral("Не выбрана ни одна фотография (номер %1)").arg(index));
    if (index >= count)
        throw IndexError(
            QStringLiteral("Фотографии с номером %1 нет в загруженной папке (фотографий: %2)")
                .arg(index)
                .arg(count));
}

const PhotoRecord &PhotoTable::at(int index) const {
    checkIndex(index, count());
    return m_records[static_cast<size_t>(index)];
}

PhotoRecord &PhotoTable::at(int index) {
    checkIndex(index, count());
    return m_records[static_cast<size_t>(index)];
}

void PhotoTable::setPageFault(int index, const PageFault &fault) {
    checkIndex(index, count());
    m_pageFaults.insert(index, fault);
}

void PhotoTable::clearPageFault(int index) {
    m_pageFaults.remove(index);
}

int PhotoTable::linkPhotoIndex(int index, int direction) const {
    if (direction < 0 || direction >= DirectionCount)
        throw IndexError(
            QStringLiteral("Направления %1 нет: направления нумеруются от 0 до 8").arg(direction));
    const QString &text = at(index).LinkPhoto[direction];
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw FormatError(
            QStringLiteral("Ссылка фотографии %1 (%2), направление «%3», повреждена: «%4» — "
                           "не номер фотографии")
                .arg(index)
                .arg(at(index).PhotoFile, directionTitle(direction), text));
    return value;
}

int PhotoTable::indexOfPhoto(const QString &file) const {
    if (file.isEmpty())
        return -1;
    for (int n = 0; n < count(); ++n)
        if (m_records[size_t(n)].PhotoFile == file)
            return n;
    return -1;
}

} // namespace pelorin
