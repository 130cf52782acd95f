// The wheel's turn on its own, no world: the coast's decay either way and a
// finger followed across the seam where its direction wraps.
#include "wheel/wheel_turn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A coast slows by the friction each frame until it stops, whichever way it
// turns; a speed under one step stops after it rather than turning back.
TEST(WheelTurn, ACoastDecaysEitherWayAndStops) {
  struct Case {
    double speed;
    int frames;   // until the speed is 0
    double turn;  // clockwise, in all
  };
  const Case cases[] = {
      {1, 20, 10.5}, {-1, 20, -10.5}, {0.03, 1, 0.03}, {-0.03, 1, -0.03}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    wheel::WheelTurn t;
    t.v_flickvelocity = c.speed;
    int frames = 0;
    while (t.v_flickvelocity != 0 && frames < 1000) {
      t.step();
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_NEAR(-t.v_angle, c.turn, 1e-9);
  }
}

// Directions a frame apart, the grab's first: the target turns with the
// finger the short way each frame, across the wrap of its direction and on
// past half a turn.
TEST(WheelTurn, TheTargetFollowsTheFingerAcrossTheSeam) {
  struct Case {
    const char* what;
    std::vector<double> directions;
    double angle;  // the target's turn from the grab, counter-clockwise
  };
  const Case cases[] = {
      {"across 0 counter-clockwise", {350, 10}, 20},
      {"across 0 clockwise", {10, 350}, -20},
      {"across 180 as given by a signed angle", {170, -170}, 20},
      {"across 0 and back", {350, 10, 350}, 0},
      {"past half a turn", {0, 90, 180, 270, 350}, 350},
      {"twice round clockwise", {0, 240, 120, 0, 240, 120, 0}, -720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wheel::WheelTurn t;
    t.v_angle = 30;
    t.grab(c.directions.front());
    for (double d : c.directions) t.follow(d);
    EXPECT_NEAR(t.v_angle, 30 + c.angle, 1e-9);
  }
}

}  // namespace
