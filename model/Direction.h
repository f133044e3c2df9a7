// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace pelorin {

// The nine directions of the 3 by 3 link grid, in row-major order.
enum Direction : int { UpLeft, Up, UpRight, Left, Forward, Right, DownLeft, Down, DownRight };

inline constexpr int DirectionCount = 9;

// The Russian title of a direction, the default title of its link.
QString directionTitle(int direction);
// The English name of a direction for batch output: "up-left", "up", ... "down-right".
QString directionWord(int direction);
// The direction that leads back: Up and Down, Left and Right, the diagonals across, and
// Forward back by Down (going forward, one comes back by stepping back).
int oppositeDirection(int direction);

} // namespace pelorin
