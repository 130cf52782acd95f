// The drag-scroll camera through the headless platform: the view ranges of
// each kind of screen, the spring-back, and which gestures count as drags.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "tree/controller_camera.h"

namespace {

using browse::buttons;
using browse::open_path;

// One frame each: the pointer goes down, moves, or comes up at a screen point.
void hold(fixture::App& p, double x, double y) {
  p.press(x, y);
  p.step();
}
void move_to(fixture::App& p, double x, double y) {
  p.move(x, y);
  p.step();
}
void let_go(fixture::App& p, double x, double y) {
  p.release(x, y);
  p.step();
}

double view_top(fixture::App& p) { return p.world().view().view.y; }
tree::controller_camera& camera(fixture::App& p) {
  return *p.world().first<tree::controller_camera>();
}

TEST(Camera, ViewRangesOfEachKindOfScreen) {
  struct Case {
    const char* screen;
    std::vector<int> path;
    std::size_t buttons;
    double room, rest_max, drag_max;  // the drag range starts at -320 everywhere
  };
  const Case cases[] = {
      {"a card", {1, 0, 0}, 0, 1280, 0, 320},
      {"a list of 4", {1}, 4, 1280, 0, 320},
      {"the root list of 9", {}, 9, 1344, 64, 384},
      {"a list of 10", {4, 0}, 10, 1472, 192, 512},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    fixture::App p;  // 1080 x 1920: a 720 x 1280 logical screen
    open_path(p, c.path);
    ASSERT_EQ(buttons(p).size(), c.buttons);
    EXPECT_EQ(p.globals().height_room, c.room);
    EXPECT_EQ(view_top(p), 0);  // at rest a screen stays at the top

    // Content pulled up stops at the end of the drag range, then eases back
    // to the end of the rest range without passing it.
    hold(p, 360, 1000);
    move_to(p, 360, 0);
    EXPECT_EQ(view_top(p), c.drag_max);
    move_to(p, 360, -500);
    EXPECT_EQ(view_top(p), c.drag_max);
    let_go(p, 360, -500);
    for (int i = 0; i < 300; ++i) {
      p.step();
      ASSERT_GE(view_top(p), c.rest_max);
    }
    EXPECT_NEAR(view_top(p), c.rest_max, 1e-9);

    // And pulled down, a quarter screen past the top.
    hold(p, 360, 100);
    move_to(p, 360, 1200);
    EXPECT_EQ(view_top(p), -320);
    let_go(p, 360, 1200);
    p.step(300);
    EXPECT_NEAR(view_top(p), 0, 1e-9);
    EXPECT_LE(view_top(p), 0);
  }
}

TEST(Camera, TheViewRestsWhereTheFingerLeftItInsideTheRestRange) {
  fixture::App p;
  open_path(p, {});
  hold(p, 360, 600);
  move_to(p, 360, 570);  // the root list scrolls 0 to 64
  EXPECT_EQ(view_top(p), 30);
  let_go(p, 360, 570);
  p.step(60);
  EXPECT_EQ(view_top(p), 30);
}

// Gestures that end over FLORAL on the resting root list: a gesture that
// became a drag in a frame before its release takes no tap.
TEST(Camera, OnlyMoreThanFivePixelsInOneFrameBeforeTheReleaseMakesADrag) {
  struct Move {
    double dx, dy;
  };
  struct Case {
    const char* gesture;
    std::vector<Move> moves;  // one frame each, while held
    Move release;             // the release frame's own movement
    bool tap;
    bool same_frame = false;  // press and release in one frame
  };
  const Case cases[] = {
      {"still", {}, {0, 0}, true},
      {"press and release in one frame", {}, {0, 0}, true, true},
      {"5 px a frame for 6 frames", {{0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}, {0, 5}}, {0, 0}, true},
      {"exactly 5 px once", {{0, 5}}, {0, 0}, true},
      {"6 px once", {{0, 6}}, {0, 0}, false},
      {"6 px upward once", {{0, -6}}, {0, 0}, false},
      {"slow, then one fast frame", {{0, 5}, {0, -4}, {0, 6}}, {0, 0}, false},
      {"fast only in the release frame", {{0, 3}}, {0, 37}, true},
      {"sideways, fast", {{60, 0}, {60, 0}}, {0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    fixture::App p;
    open_path(p, {});
    std::vector<tree::button*> bs = buttons(p);
    double x = 150, y = 160;
    if (c.same_frame) {
      p.press(x, y);
      p.release(x, y);
      p.step();
      EXPECT_EQ(view_top(p), 0);
    } else {
      hold(p, x, y);
      for (const Move& m : c.moves) move_to(p, x += m.dx, y += m.dy);
      EXPECT_EQ(camera(p).v_dragged, c.tap ? 0 : 1);
      let_go(p, x += c.release.dx, y += c.release.dy);
    }
    EXPECT_EQ(bs[0]->v_button_state, c.tap ? 3 : 1);
    EXPECT_EQ(camera(p).v_dragged, 0);  // cleared at every release
    EXPECT_EQ(camera(p).v_dragging, 0);
  }
}

TEST(Camera, SpringBackNeverOvershootsAndAPressStopsIt) {
  fixture::App p;
  open_path(p, {1, 0, 0});  // a card
  hold(p, 360, 100);
  move_to(p, 360, 420);
  ASSERT_EQ(view_top(p), -320);
  let_go(p, 360, 420);  // the release frame already springs back once
  double last = view_top(p);
  for (int frame = 2; frame <= 55; ++frame) {
    p.step();
    EXPECT_GT(view_top(p), last);
    EXPECT_LT(view_top(p), 0);
    if (frame == 54) {
      EXPECT_GT(-view_top(p), 1);
    }
    last = view_top(p);
  }
  EXPECT_LT(-view_top(p), 1);

  // Again, and a press part way back holds the view where it stands; the
  // content then moves one to one with the finger.
  hold(p, 360, 100);
  move_to(p, 360, 420);
  let_go(p, 360, 420);
  p.step(9);
  const double stood = view_top(p);
  hold(p, 360, 500);
  EXPECT_EQ(view_top(p), stood);
  move_to(p, 360, 503);
  EXPECT_DOUBLE_EQ(view_top(p), stood - 3);
  move_to(p, 360, 506);
  EXPECT_DOUBLE_EQ(view_top(p), stood - 6);
  EXPECT_EQ(camera(p).v_dragged, 0);
}

TEST(Camera, PullingOnPastTheEndIsADragOnceMoreThanFivePixelsPastWhereTheContentStopped) {
  fixture::App p;
  open_path(p, {1, 0, 0});  // a card: the view goes down to -320
  hold(p, 360, 600);
  double y = 600;
  while (camera(p).v_dragged == 0 && y < 1200) {
    move_to(p, 360, y += 4);
    EXPECT_EQ(view_top(p), std::max(-320.0, 600 - y));
  }
  // The content stopped with the finger at 920; 924 is 4 px on, 928 is 8.
  EXPECT_EQ(y, 928);
}

}  // namespace
