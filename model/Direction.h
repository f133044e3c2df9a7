#pragma once

#include <QString>

namespace pelorin {

// The nine directions of the 3 by 3 link grid, in row-major order.
enum Direction : int { UpLeft, Up, UpRight, Left, Forward, Right, DownLeft, Down, DownRight };

inline constexpr int DirectionCount = 9;

// The Russian title of a direction, the default title of its link.
QString directionTitle(int direction);

} // namespace pelorin
