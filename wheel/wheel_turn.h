// The wheel's turn, a frame at a time: a target the finger sets as it goes
// round the centre, a drawn angle easing after it, and the coast a quick
// hold leaves, slowing by a constant step. Angles in degrees; the wheel
// hands in the finger's direction from its centre.
#pragma once

namespace wheel {

struct WheelTurn {
  double v_anglecurrent = 0;       // the drawn rotation, easing toward v_angle
  double v_angle = 0;              // the target rotation; never wrapped
  double v_angle_old = 0;          // v_angle at the grab
  double v_flick_angle_start = 0;  // direction from the centre to the pointer at the grab
  double v_flick_angle_last = 0;   // that direction in the last frame of the hold
  double v_flick_turn = 0;         // how far the finger has turned about the centre, degrees
  double v_flickvelocity = 0;      // coasting speed, degrees a frame; positive turns clockwise
  double v_flickvelocity_max = 20;
  double v_flickfriction = 0.05;  // speed lost a frame while coasting
  int v_flicktime = 0;            // frames since the grab, the grab's own counting 1
  int v_flicktime_cut = 45;       // a hold this long or longer leaves no coast

  // A finger takes the wheel at this direction; a coast stops.
  void grab(double direction);
  // The finger's direction in each frame of the hold, the grab's own first:
  // the target turns as far as the finger has.
  void follow(double direction);
  // The finger lets go: a quick hold leaves the wheel coasting at its
  // average speed.
  void release();
  // A frame's coast, then the drawn angle's ease toward the target.
  void step();
};

}  // namespace wheel
