// The bubble background through the headless platform: its bubbles and hue,
// the respawn, drawing relative to the view, and standing still under a notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ambience/controller_background.h"
#include "common/art.h"
#include "fixture.h"
#include "runtime/math.h"

namespace {

using ambience::controller_background;

// Every test reads the background through this reference. It dereferences the pointer that first()
// returns without a check, so the app must hold a background when this is called.
controller_background& background(fixture::App& p) {
  return *p.world().first<controller_background>();
}

// The test takes no step itself, so the values checked are the ones the app starts with. The hue
// swings on a sine: v_hue_sin is an angle in degrees, and the hue runs between -255 and 255. Both
// the fill and the bubble colour are made from that one hue, so they change together.
TEST(Background, StartsWithAHundredBubblesSpreadOverTheScreen) {
  fixture::App p;
  controller_background& b = background(p);
  EXPECT_EQ(b.v_bubble_count, 100);
  EXPECT_EQ(b.v_hue_sinspd, 0.025);
  EXPECT_DOUBLE_EQ(b.v_hue_current, 255 * rt::dsin(b.v_hue_sin));
  EXPECT_EQ(b.v_background_color, rt::make_colour_hsv(b.v_hue_current, 100, 250));
  EXPECT_EQ(b.v_bubblecol, rt::make_colour_hsv(b.v_hue_current, 200, 200));
  // Each bound starts at the opposite edge of the 1280 px screen, so the first bubbles pull it in.
  // y grows downwards, so lowest ends as the y nearest the top.
  double lowest = 1280, highest = 0;
  for (int i = 0; i < 100; ++i) {
    EXPECT_GE(b.v_bubblex[i], 0);
    EXPECT_LE(b.v_bubblex[i], 720);
    lowest = std::min(lowest, b.v_bubbley[i]);
    highest = std::max(highest, b.v_bubbley[i]);
    // Sway speeds are multiples of 0.2 from 0.2 to 2. Times 5 they become the whole numbers 1 to
    // 10, which makes the step size checkable by rounding.
    const double step = b.v_bubblesinspd[i] * 5;
    EXPECT_EQ(step, std::round(step));
    EXPECT_GE(step, 1);
    EXPECT_LE(step, 10);
    // Rising speeds come in halves, from 0.5 to 2, so doubling one must give a whole number.
    EXPECT_EQ(b.v_bubblespd[i] * 2, std::round(b.v_bubblespd[i] * 2));
    EXPECT_GE(b.v_bubblespd[i], 0.5);
    EXPECT_LE(b.v_bubblespd[i], 2);
    EXPECT_GE(b.v_bubblesize[i], 8);
    EXPECT_LE(b.v_bubblesize[i], 32);
    EXPECT_GE(b.v_bubble_alpha[i], 0.25);
    EXPECT_LT(b.v_bubble_alpha[i], 0.5);
  }
  EXPECT_LT(lowest, 200);  // spread over the whole height
  EXPECT_GT(highest, 1080);
}

// A bubble is gone once its y is less than minus its size. Slot 7 moves from -19.6 to -20.1, past
// -20, and respawns; slot 8 moves from -19.4 to -19.9 and must be left alone.
TEST(Background, ABubblePastTheTopComesBackBelowTheBottomInItsOwnSlot) {
  fixture::App p;
  controller_background& b = background(p);
  b.v_bubblesize[7] = 20;
  b.v_bubblespd[7] = 0.5;
  b.v_bubbley[7] = -19.6;  // 0.5 up: wholly above the top edge
  b.v_bubbley[8] = -19.4;  // another, not yet gone
  b.v_bubblesize[8] = 20;
  b.v_bubblespd[8] = 0.5;
  p.step();
  // The size is read after the step, so the new position has to agree with the size the slot holds
  // now. At 1280 plus its radius the circle just touches the bottom edge from below and rises into
  // view.
  EXPECT_EQ(b.v_bubbley[7], 1280 + b.v_bubblesize[7]);
  EXPECT_GE(b.v_bubblesize[7], 8);
  EXPECT_DOUBLE_EQ(b.v_bubbley[8], -19.9);
}

TEST(Background, PhasesWrapWithoutAJump) {
  fixture::App p;
  controller_background& b = background(p);
  b.v_hue_sin = 358.99;
  b.v_bubblesin[0] = 358.9;
  b.v_bubblesinspd[0] = 0.2;
  // The expected hue comes from the unwrapped angle, 359.015 degrees. The stored angle becomes
  // -0.985, whose sine is the same, so the hue stays near -4.4 on both sides of the wrap.
  const double hue_before = 255 * rt::dsin(358.99 + 0.025);
  const double x_before = b.v_bubblex[0];
  p.step();
  EXPECT_NEAR(b.v_hue_sin, 359.015 - 360, 1e-9);
  EXPECT_NEAR(b.v_hue_current, hue_before, 1e-9);  // the same sine, the other side of 0
  EXPECT_NEAR(b.v_bubblesin[0], 359.1 - 360, 1e-9);
  // The phase advances before it is used: the sideways move takes the sine of 359.1, not of 358.9,
  // scaled by the bubble's own rising speed.
  EXPECT_NEAR(b.v_bubblex[0], x_before + rt::dsin(359.1) * b.v_bubblespd[0], 1e-9);
  // A negative hue is the same colour as the hue a full circle on.
  EXPECT_EQ(b.v_background_color, rt::make_colour_hsv(b.v_hue_current + 255, 100, 250));
}

TEST(Background, DrawnFirstAndRelativeToTheView) {
  fixture::App p;
  // Thirty frames let the root list finish sliding in, so the drag that follows scrolls it.
  p.step(30);
  p.press(360, 600);
  p.step();
  p.move(360, 570);  // the root list scrolls 30 px
  p.step();
  ASSERT_EQ(p.world().view().view.y, 30);
  const controller_background& b = background(p);
  const auto& cmds = p.draw_list().cmds;
  // One fill, a hundred bubbles and at least one command after them: this keeps the indexing below
  // in range and shows that the backdrop isn't all that is drawn.
  ASSERT_GT(cmds.size(), 101u);
  EXPECT_EQ(cmds[0].type, rt::CmdType::rect);
  EXPECT_EQ(cmds[0].y, 30);
  EXPECT_EQ(cmds[0].y2, 30 + 1280);
  EXPECT_EQ(cmds[0].x2, 720);
  EXPECT_EQ(cmds[0].colour, b.v_background_color);
  EXPECT_EQ(cmds[0].alpha, 1.0f);
  // Bubbles are stored relative to the view, and drawing adds the view's top, here 30. Slot order
  // is draw order, so command 1 + i belongs to slot i. For a circle x2 carries the radius, while
  // for the fill it is the right edge.
  for (int i = 0; i < 100; ++i) {
    const rt::DrawCmd& c = cmds[1 + i];
    ASSERT_EQ(c.type, rt::CmdType::circle);
    EXPECT_FLOAT_EQ(c.y, static_cast<float>(30 + b.v_bubbley[i]));
    EXPECT_FLOAT_EQ(c.x, static_cast<float>(b.v_bubblex[i]));
    EXPECT_EQ(c.x2, b.v_bubblesize[i]);
    EXPECT_EQ(c.colour, b.v_bubblecol);
    EXPECT_FLOAT_EQ(c.alpha, static_cast<float>(b.v_bubble_alpha[i]));
  }
}

TEST(Background, StandsStillUnderANoticeAndCarriesOn) {
  fixture::Launch launch;
  launch.notices = true;
  fixture::App p(launch);
  p.step(59);
  controller_background& b = background(p);
  // Taken after frame 59, one frame before the notice opens. The comparison below therefore also
  // requires that the opening frame itself moves nothing.
  const auto ys = b.v_bubbley;
  const double hue = b.v_hue_sin;
  p.step();  // the disclaimer opens
  p.step(100);
  EXPECT_FALSE(b.active());
  EXPECT_EQ(b.v_bubbley, ys);
  EXPECT_EQ(b.v_hue_sin, hue);
  for (const rt::DrawCmd& c : p.draw_list().cmds) EXPECT_NE(c.type, rt::CmdType::circle);
  p.key(rt::key_escape);
  p.step(24);  // gone, everything back
  ASSERT_TRUE(b.active());
  p.step();
  // Exactly one update's worth of change since frame 59: neither the notice nor the 24 frames of
  // its closing may have advanced the hue.
  EXPECT_NEAR(b.v_hue_sin, hue + 0.025, 1e-9);
  EXPECT_NEAR(b.v_bubbley[0], ys[0] - b.v_bubblespd[0], 1e-9);
}

// With less motion asked for, the backdrop stands still: two frames draw it
// alike, fill and bubbles, while a list still slides in as ever.
TEST(Background, StandsStillWhenLessMotionIsAsked) {
  // Picks out the fill and the bubbles by command type and copies them, so they can be compared
  // with a later frame's list.
  const auto backdrop = [](const rt::DrawList& list) {
    std::vector<rt::DrawCmd> out;
    for (const rt::DrawCmd& c : list.cmds)
      if (c.type == rt::CmdType::rect || c.type == rt::CmdType::circle) out.push_back(c);
    return out;
  };
  const auto same = [](const std::vector<rt::DrawCmd>& a, const std::vector<rt::DrawCmd>& b) {
    // Differing lengths count as a difference, and returning here keeps b[i] in range.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].x2 != b[i].x2 || a[i].colour != b[i].colour)
        return false;
    return true;
  };
  // The run with normal motion is the control: it shows that the comparison does notice movement
  // over five frames.
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "less motion" : "as ever");
    fixture::Launch l;
    l.reduced_motion = reduced;
    fixture::App p(l);
    p.step(2);
    const auto before = backdrop(p.draw_list());
    // Gives the x of the first button bar in the list, or -1 when no bar is drawn.
    const auto first_bar = [](const rt::DrawList& list) {
      for (const rt::DrawCmd& c : list.cmds)
        if (c.type == rt::CmdType::sprite && c.resource == common::spr_button) return c.x;
      return -1.0f;
    };
    const float bar_x = first_bar(p.draw_list());
    p.step(5);
    // One line covers both runs: the two backdrops must match when less motion is asked for and
    // must differ when it isn't.
    EXPECT_EQ(same(before, backdrop(p.draw_list())), reduced);
    // Frames 2 and 7 both fall within the slide-in, so the bar must have moved. If no bar were
    // drawn in either frame, both values would be -1 and this would fail too.
    EXPECT_NE(first_bar(p.draw_list()), bar_x) << "the list slides in either way";
  }
}

}  // namespace
