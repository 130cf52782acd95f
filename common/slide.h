// The slide that most elements enter and leave by: an angle that moves by a
// fixed step each update, and the horizontal position it gives.
#pragma once
#include <algorithm>

#include "runtime/math.h"

namespace common {

// The angle after one step toward cap: min(angle + speed, cap).
inline double slide_step(double angle, double speed, double cap) {
  return std::min(angle + speed, cap);
}

// x = base + travel * (1 - sin angle) * side: one travel off its side at 0 and
// 180 degrees, at base at 90.
inline double slide_x(double base, double travel, double angle, int side) {
  return base + (travel - travel * rt::dsin(angle)) * side;
}

}  // namespace common
