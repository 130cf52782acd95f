#include "wheel/wheel_turn.h"

#include <algorithm>
#include <cmath>

#include "runtime/math.h"

namespace wheel {

namespace {
constexpr double ease = 0.1;  // share of the gap to the target the drawn angle covers a frame
}  // namespace

void WheelTurn::grab(double direction) {
  v_angle_old = v_angle;
  v_flick_angle_start = direction;
  v_flick_angle_last = direction;
  v_flick_turn = 0;
  v_flicktime = 0;
  v_flickvelocity = 0;
}

// The turn so far goes on by this frame's step, so it can pass half a turn
// and keep going. It is then snapped to the direct difference plus whole
// turns: under half a turn it is exactly that difference.
void WheelTurn::follow(double direction) {
  ++v_flicktime;
  const double carried = v_flick_turn + rt::angle_difference(v_flick_angle_last, direction);
  const double direct = rt::angle_difference(v_flick_angle_start, direction);
  v_flick_turn = direct + 360 * std::round((carried - direct) / 360);
  v_flick_angle_last = direction;
  v_angle = v_angle_old - v_flick_turn;
}

void WheelTurn::release() {
  if (v_flicktime < v_flicktime_cut)
    v_flickvelocity =
        std::clamp(v_flick_turn / v_flicktime, -v_flickvelocity_max, v_flickvelocity_max);
}

void WheelTurn::step() {
  if (v_flickvelocity != 0) {
    v_angle -= v_flickvelocity;
    if (std::abs(v_flickvelocity) > v_flickfriction)
      v_flickvelocity -= std::copysign(v_flickfriction, v_flickvelocity);
    else
      v_flickvelocity = 0;
  }
  v_anglecurrent += (v_angle - v_anglecurrent) * ease;
}

}  // namespace wheel
