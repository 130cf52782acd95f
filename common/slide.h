// The slide that most elements enter and leave by: an angle that moves by a
// fixed step each update, from 0 (off its side) to 90 (at rest), and then on
// to 180 (off the other way) or back to 0, and the position it gives.
#pragma once
#include <algorithm>

#include "runtime/element.h"
#include "runtime/math.h"

namespace common {

// The states of a sliding element's state field. Any state above
// slide_leaving is a leaving state of the element's own (a chosen list
// button, say) and slides as leaving does.
inline constexpr int slide_waiting = -1;  // not yet shown; the angle stands
inline constexpr int slide_entering = 0;
inline constexpr int slide_resting = 1;
inline constexpr int slide_leaving = 2;

// How an element leaves: on through 180 degrees, or back the way it came.
enum class SlideExit { through, back };

// The side a leaving element makes for, from the side it came in from (-1
// left, +1 right).
inline int leave_side(int came_from, rt::LeaveSide side) {
  return side == rt::LeaveSide::opposite ? -came_from : +1;
}

// What one update of the slide did.
enum class Slide {
  still,    // waiting or resting: nothing moved
  moving,   // entering or leaving, not there yet
  entered,  // reached 90 this update; the state is now slide_resting
  gone,     // a leaving slide is at its end (180, or 0 going back)
};

// The angle after one step toward cap: min(angle + speed, cap).
inline double slide_step(double angle, double speed, double cap) {
  return std::min(angle + speed, cap);
}

// One update of a slide's state and angle.
inline Slide slide_update(int& state, double& angle, double speed,
                          SlideExit exit = SlideExit::through) {
  if (state == slide_entering) {
    angle = slide_step(angle, speed, 90);
    if (angle != 90) return Slide::moving;
    state = slide_resting;
    return Slide::entered;
  }
  if (state < slide_leaving) return Slide::still;
  if (exit == SlideExit::through) {
    angle = slide_step(angle, speed, 180);
    return angle == 180 ? Slide::gone : Slide::moving;
  }
  angle = std::max(angle - speed, 0.0);
  return angle == 0 ? Slide::gone : Slide::moving;
}

// x = base + travel * (1 - sin angle) * side: one travel off its side at 0 and
// 180 degrees, at base at 90.
inline double slide_x(double base, double travel, double angle, int side) {
  return base + (travel - travel * rt::dsin(angle)) * side;
}

}  // namespace common
