// The classic wheel through the headless platform: its slide, the grab on the
// disc, following the finger, the flick and the coast, and the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/assets.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "runtime/math.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_layout.h"

namespace {

using wheel::controller_flavour_wheel_classic;
constexpr int slide = 23;
constexpr double cy = 640;  // the wheel's centre, on the left edge of a 720 x 1280 screen

// Opens the wheel scene by its switch tab; the wheel has had `updates` updates.
void open_wheel(fixture::App& p, int updates = slide) {
  p.step(slide);
  p.tap(24, cy);
  p.step(slide);
  p.step(updates);
}

controller_flavour_wheel_classic& wheel_of(fixture::App& p) {
  return *p.world().first<controller_flavour_wheel_classic>();
}

// A point at this distance from the wheel's centre in this direction.
rt::PointerSample towards(double deg, double r = 300) {
  rt::PointerSample s;
  s.x = r * rt::dcos(deg);
  s.y = cy - r * rt::dsin(deg);
  return s;
}

// A hold that visits the directions given, one frame each: the first is the
// press, the last the release.
void turn(fixture::App& p, const std::vector<double>& directions, double r = 300) {
  std::vector<headless::Platform::Point> path;
  for (double d : directions) {
    const rt::PointerSample at = towards(d, r);
    path.push_back({at.x, at.y});
  }
  p.stroke(path);
}

TEST(Wheel, CoastsForTheFramesAndTurnOfTheTable) {
  struct Case {
    double speed;
    int frames;
    double turn;
    int slack;  // "about": the last step of 0.05 may leave a rounding crumb
  };
  const Case cases[] = {
      {20, 400, 4010, 0}, {10, 200, 1005, 0}, {5, 100, 252.5, 1}, {1, 20, 10.5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    fixture::App p;
    open_wheel(p);
    turn(p, {0, -2 * c.speed});  // the press frame and the release frame: 2 * speed over 2 frames
    controller_flavour_wheel_classic& w = wheel_of(p);
    const double released_at = w.v_angle + c.speed;  // the release frame's own coast step
    int frames = 1;
    while (w.v_flickvelocity != 0 && frames < 1000) {
      p.step();
      ++frames;
    }
    EXPECT_NEAR(frames, c.frames, c.slack);
    EXPECT_NEAR(released_at - w.v_angle, c.turn, 1e-6);
  }
}

TEST(Wheel, SlidesInFromTheLeftAndRestsWithItsCentreOnTheEdge) {
  fixture::App p;
  open_wheel(p, 0);
  controller_flavour_wheel_classic& w = wheel_of(p);
  EXPECT_EQ(w.v_scale, 1);  // the 1200 px image is drawn 1200 px wide on a 720 px screen
  EXPECT_EQ(w.v_xoffset, -1200);
  EXPECT_EQ(w.y, cy);
  struct Row {
    int update;
    double x;
    int state;
  };
  const Row rows[] = {{1, -1200 * (1 - rt::dsin(4)), 0},
                      {7, -1200 * (1 - rt::dsin(28)), 0},  // its right edge still off-screen
                      {8, -1200 * (1 - rt::dsin(32)), 0},
                      {22, -1200 * (1 - rt::dsin(88)), 0},
                      {23, 0, 1}};
  int done = 0;
  for (const Row& r : rows) {
    p.step(r.update - done);
    done = r.update;
    EXPECT_DOUBLE_EQ(w.x, r.x) << "update " << r.update;
    EXPECT_EQ(w.v_state, r.state) << "update " << r.update;
  }
  EXPECT_LT(wheel_of(p).x, 1);
  // Shadow, then the image: the same scale and rotation, untinted.
  w.v_anglecurrent = 30;
  p.step();
  const auto& cmds = p.draw_list().cmds;
  const auto is_wheel = [](const rt::DrawCmd& c) {
    return c.type == rt::CmdType::sprite && c.resource == common::spr_flavour_wheel_classic;
  };
  const auto first = std::find_if(cmds.begin(), cmds.end(), is_wheel);
  ASSERT_NE(first, cmds.end());
  ASSERT_TRUE(is_wheel(first[1]));
  EXPECT_EQ(first[0].x, 4);
  EXPECT_EQ(first[0].y, cy + 4);
  EXPECT_EQ(first[0].colour, rt::c_black);
  EXPECT_EQ(first[0].alpha, 0.5f);
  EXPECT_EQ(first[1].x, 0);
  EXPECT_EQ(first[1].colour, rt::c_white);
  EXPECT_EQ(first[1].alpha, 1.0f);
  EXPECT_FLOAT_EQ(first[1].rotation, static_cast<float>(w.v_anglecurrent));
  EXPECT_EQ(first[0].rotation, first[1].rotation);
}

// Presses on and off the disc, with the wheel at rest and while it coasts.
TEST(Wheel, OnlyAPressOnTheDiscGrabsItOrStopsItsCoast) {
  struct Case {
    const char* where;
    double x, y;
    bool on_disc;
  };
  const Case cases[] = {
      {"a coloured ring", 300, cy, true},
      {"the white hub", 20, cy, true},
      {"just inside the rim", 590, cy, true},
      {"the free strip at the right", 650, cy, false},
      {"the image's clear corner", 500, 120, false},  // 721 px from the centre
  };
  for (const Case& c : cases) {
    for (const bool coasting : {false, true}) {
      SCOPED_TRACE(std::string(c.where) + (coasting ? ", coasting" : ", at rest"));
      fixture::App p;
      open_wheel(p);
      controller_flavour_wheel_classic& w = wheel_of(p);
      if (coasting) turn(p, {0, -20});
      const double speed = w.v_flickvelocity;
      p.press(c.x, c.y);
      p.step();
      EXPECT_EQ(w.v_flicking, c.on_disc ? 1 : 0);
      if (c.on_disc) {
        EXPECT_EQ(w.v_flickvelocity, 0);
      } else {
        EXPECT_NEAR(w.v_flickvelocity, coasting ? speed - 0.05 : 0, 1e-9);
      }
    }
  }
}

TEST(Wheel, TheTargetFollowsTheFingerAndTheDrawnAngleEasesAfterIt) {
  fixture::App p;
  open_wheel(p);
  controller_flavour_wheel_classic& w = wheel_of(p);
  const rt::PointerSample a = towards(10), b = towards(-35);
  p.press(a.x, a.y);
  p.step();
  EXPECT_NEAR(w.v_flick_angle_start, 10, 1e-9);
  p.move(b.x, b.y);
  p.step();
  EXPECT_NEAR(w.v_angle, -45, 1e-9);  // 45 degrees clockwise, with the finger
  const double drawn = w.v_anglecurrent;
  EXPECT_NEAR(drawn, -45 * 0.1, 1e-9);
  p.step(100);  // held still: the drawn angle closes on the target
  EXPECT_NEAR(w.v_anglecurrent, -45, 1e-2);
  EXPECT_GT(drawn, w.v_anglecurrent);
}

// The coasting speed at the release is the turn since the grab over the
// frames of the hold, both counted, capped at 20 either way.
TEST(Wheel, AFlickCoastsAtTheAverageSpeedOfAQuickHold) {
  struct Case {
    const char* flick;
    std::vector<double> directions;
    double speed;  // at the release, before its own friction step
  };
  std::vector<double> slow_then_fast{0};
  for (int i = 1; i <= 30; ++i) slow_then_fast.push_back(-i);           // 1 degree a frame
  for (int i = 1; i <= 10; ++i) slow_then_fast.push_back(-30 - 5 * i);  // then 5
  std::vector<double> held_44(44, 0.0), held_45(45, 0.0);
  held_44.back() = held_45.back() = -44;
  const Case cases[] = {
      {"released in the 44th frame", held_44, 1},
      {"released in the 45th frame", held_45, 0},
      {"ending where it began", {0, -60, -120, -60, 0}, 0},
      {"slow, then a fast finish", slow_then_fast, 80.0 / 41},
      {"faster than the cap", {0, -100, -170}, 20},
      {"faster than the cap, the other way", {0, 100, 170}, -20},
      {"a press and a release in one frame", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flick);
    fixture::App p;
    open_wheel(p);
    controller_flavour_wheel_classic& w = wheel_of(p);
    if (c.directions.empty()) {
      const rt::PointerSample at = towards(0);
      p.press(at.x, at.y);
      p.release(at.x, at.y);
      p.step();
    } else {
      turn(p, c.directions);
    }
    EXPECT_EQ(w.v_flicking, 0);
    const double after_release = c.speed == 0 ? 0 : c.speed - std::copysign(0.05, c.speed);
    EXPECT_NEAR(w.v_flickvelocity, after_release, 1e-9);
  }
}

// The wheel follows the finger round the centre continuously: past half a
// turn the target goes on the same way, and a hold can turn it any number of
// turns; the drawn wheel never turns back the long way.
TEST(Wheel, FollowsTheFingerPastHalfATurnAndRoundAndRound) {
  fixture::App p;
  open_wheel(p);
  controller_flavour_wheel_classic& w = wheel_of(p);
  const rt::PointerSample start = towards(0), before = towards(-170), after = towards(-190);
  p.press(start.x, start.y);
  p.step();
  p.move(before.x, before.y);
  p.step();
  EXPECT_NEAR(w.v_angle, -170, 1e-9);
  double drawn = w.v_anglecurrent;
  ASSERT_LT(drawn, 0);
  p.move(after.x, after.y);
  p.step();
  EXPECT_NEAR(w.v_angle, -190, 1e-9);
  for (int f = 0; f < 80; ++f) {
    EXPECT_LT(w.v_anglecurrent, drawn) << "still turning clockwise, toward -190";
    drawn = w.v_anglecurrent;
    p.step();
  }
  EXPECT_NEAR(w.v_anglecurrent, -190, 0.1);

  // Two and a half turns the other way in one hold, 30 degrees a frame, from
  // where the finger is now: the wheel turns 900 degrees back, and the flick
  // is the whole turn over the hold's frames, capped.
  std::vector<double> round_and_round;
  for (int i = 0; i <= 30; ++i) round_and_round.push_back(-190 + 30.0 * i);
  p.release(after.x, after.y);
  p.step(60);
  const double old_target = w.v_angle;
  turn(p, round_and_round);
  // The release frame coasts its first step of 20 degrees too.
  EXPECT_NEAR(w.v_angle, old_target + 900 + 20, 1e-6);
  EXPECT_NEAR(w.v_flickvelocity, -20 + 0.05, 1e-9) << "900 degrees over 31 frames, capped at 20";
}

TEST(Wheel, NoGrabWhileSliding) {
  fixture::App p;
  open_wheel(p, 10);  // still entering
  controller_flavour_wheel_classic& w = wheel_of(p);
  turn(p, {0, -30, -60});
  EXPECT_EQ(w.v_angle, 0);
  EXPECT_EQ(w.v_anglecurrent, 0);
  p.step(slide);
  ASSERT_EQ(w.v_state, 1);
  turn(p, {0, -30});
  w.v_state = 2;  // as the switch tab sets it
  const double coasting = w.v_angle;
  turn(p, {0, -30, -60});
  EXPECT_EQ(w.v_angle, coasting);  // leaving stops the coast and takes no grab
  EXPECT_EQ(w.v_flicking, 0);
  p.step(slide);
  EXPECT_EQ(w.x, -1200);
  EXPECT_EQ(w.v_state, 2);
}

TEST(Wheel, TheBackKeyEndsTheAppInEveryState) {
  for (const int updates : {5, slide, slide + 10}) {
    SCOPED_TRACE(updates);
    fixture::App p;
    open_wheel(p, updates);
    if (updates > slide) wheel_of(p).v_state = 2;
    p.key(rt::key_back);
    p.step();
    EXPECT_TRUE(p.game().ended());
  }
}

// The wheel image against the content table: every node's segment in its
// colour where its label does not reach, clear beyond the rim.
TEST(WheelArt, EveryNodeLiesOnTheWheelInItsColour) {
  const rt::Sprite& art = headless::shared_assets().sprites[common::spr_flavour_wheel_classic];
  ASSERT_EQ(art.width, wheel::art_size);
  ASSERT_EQ(art.height, wheel::art_size);
  EXPECT_EQ(art.xorigin, 600);
  EXPECT_EQ(art.yorigin, 600);
  const auto pixel = [&](double r, double deg) {
    const int px = static_cast<int>(std::floor(600 + r * rt::dcos(deg)));
    const int py = static_cast<int>(std::floor(600 - r * rt::dsin(deg)));
    const std::size_t i = (static_cast<std::size_t>(py) * art.width + px) * 4;
    return std::array<int, 4>{art.rgba[i], art.rgba[i + 1], art.rgba[i + 2], art.rgba[i + 3]};
  };
  const std::vector<wheel::Segment> segments = wheel::wheel_segments();
  ASSERT_EQ(segments.size(), lexicon::nodes.size() - 1);  // every node but the root
  double leaf_turn = 0;
  for (const wheel::Segment& s : segments) {
    SCOPED_TRACE(s.node->name);
    if (s.node->kind == lexicon::NodeKind::leaf) leaf_turn += s.to - s.from;
    const std::array<int, 4> got = pixel(s.outer - 4, s.mid());
    EXPECT_NEAR(got[0], s.node->colour.r, 2);
    EXPECT_NEAR(got[1], s.node->colour.g, 2);
    EXPECT_NEAR(got[2], s.node->colour.b, 2);
    EXPECT_EQ(got[3], 255);
  }
  EXPECT_NEAR(leaf_turn, 360, 1e-9);  // the attributes share the whole turn
  for (double deg = 0; deg < 360; deg += 7) {
    EXPECT_EQ(pixel(599, deg)[3], 0) << deg;   // clear beyond the rim
    EXPECT_EQ(pixel(30, deg)[0], 255) << deg;  // the white hub
  }
  EXPECT_EQ(art.alpha_at(0, 0, 0), 0);
  EXPECT_EQ(art.alpha_at(0, 1199, 1199), 0);
}

}  // namespace
