// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// A Russian noun after a number takes one of three forms: one for 1, 21, 101…
// («фотография»), one for 2–4, 22–24… («фотографии»), one for the rest, 11–14 and 0 among
// them («фотографий»). Every count the user reads goes through here.
class RussianPlural {
public:
    static QString form(qint64 count, const QString &one, const QString &few, const QString &many);
    // The count and its noun: «3 фотографии».
    static QString counted(qint64 count, const QString &one, const QString &few,
                           const QString &many);
};

} // namespace pelorin
