// The mode switch tabs through the headless platform: where they rest, which
// releases switch, what a switch sends away, and what the other scene opens with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/assets.h"
#include "browse.h"
#include "common/slide.h"
#include "fixture.h"
#include "runtime/math.h"
#include "tree/controller_camera.h"
#include "tree/controller_return.h"
#include "tree/history.h"
#include "tree/textbox.h"
#include "wheel/button_toggle_to_classic.h"
#include "wheel/button_toggle_to_new.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_unavailable.h"

namespace {

using browse::buttons;
using browse::history;
using browse::labels;
using browse::open_path;
using browse::slide;
using Strings = std::vector<std::string>;
using wheel::button_toggle_to_classic;
using wheel::button_toggle_to_new;
using wheel::controller_flavour_wheel_classic;

constexpr double mid = 640;  // half the height of a 720 x 1280 screen

bool in_wheel_scene(fixture::App& p) { return p.world().scene().name == "rm_main_classic"; }

// The tab's two draw commands: shadow, then the tab.
std::vector<rt::DrawCmd> tab_draws(fixture::App& p, int sprite) {
  std::vector<rt::DrawCmd> out;
  for (const rt::DrawCmd& c : p.draw_list().cmds)
    if (c.type == rt::CmdType::sprite && c.resource == sprite) out.push_back(c);
  return out;
}

TEST(ModeSwitch, TabsRestFlushAgainstTheirEdgesAndDrawAShadowEightPixelsOff) {
  struct Case {
    const char* tab;
    bool wheel_scene;
    int sprite;
    double rest_x, start_x;  // at rest, and one width off its edge
    float xscale;
  };
  const Case cases[] = {
      {"to the wheel", false, common::spr_button_toggle_to_classic, 24, -24, 1},
      {"to the tree", true, common::spr_button_toggle_to_new, 696, 744, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tab);
    fixture::App p;
    if (c.wheel_scene) {
      p.step(slide);
      p.tap(24, mid);
      p.step(slide);
      ASSERT_TRUE(in_wheel_scene(p));
    }
    p.step();
    std::vector<rt::DrawCmd> d = tab_draws(p, c.sprite);
    ASSERT_EQ(d.size(), 2u);
    const double travel = c.start_x - c.rest_x;
    EXPECT_NEAR(d[1].x, c.rest_x + travel * (1 - rt::dsin(4)), 1e-4);
    p.step(slide - 1);
    d = tab_draws(p, c.sprite);
    EXPECT_EQ(d[1].x, c.rest_x);
    EXPECT_EQ(d[1].y, mid);
    EXPECT_EQ(d[1].xscale, c.xscale);
    EXPECT_EQ(d[1].colour, rt::c_white);
    EXPECT_EQ(d[0].x, c.rest_x + 8);
    EXPECT_EQ(d[0].y, mid + 8);
    EXPECT_EQ(d[0].xscale, c.xscale);
    EXPECT_EQ(d[0].colour, rt::c_black);
    EXPECT_EQ(d[0].alpha, 0.5f);
  }
}

TEST(ModeSwitch, WhichReleasesSwitch) {
  struct Case {
    const char* release;
    int updates_before;        // the tab enters in 23
    std::vector<double> path;  // pointer y, one frame each, from the press to the release
    bool switches;
  };
  const Case cases[] = {
      {"a tap at rest", slide, {mid, mid}, true},
      {"a tap while it enters", 10, {mid, mid}, false},
      {"the end of a drag", slide, {mid - 40, mid - 20, mid}, false},
      {"the end of a slow drag", slide, {mid - 8, mid - 4, mid}, true},
      {"outside it, just right of it", slide, {mid, mid}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.release);
    fixture::App p;
    p.step(c.updates_before);
    const double x = std::string(c.release).find("right of") != std::string::npos ? 49 : 24;
    std::vector<headless::Platform::Point> path;
    for (double y : c.path) path.push_back({x, y});
    p.stroke(path);
    const button_toggle_to_classic* tab = p.world().first<button_toggle_to_classic>();
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->v_button_state == 2, c.switches);
    p.step(slide);
    EXPECT_EQ(in_wheel_scene(p), c.switches);
  }
}

TEST(ModeSwitch, ASwitchSendsTheTreeAwayAndBuildsNothingOfIt) {
  fixture::App p;
  open_path(p, {});
  browse::tap_slot(p, 1);  // FRUITY: every root button leaves, FRUITY chosen
  p.step(10);
  std::vector<tree::button*> leaving = buttons(p);
  p.tap(24, mid);  // the switch, part way through the change
  for (tree::button* b : leaving) {
    EXPECT_EQ(b->v_button_state, 2);  // the chosen one too: it builds nothing
    EXPECT_EQ(b->v_button_side, 1);
  }
  EXPECT_EQ(p.world().first<tree::history>()->v_button_state, 2);
  p.step(slide - 1);
  EXPECT_FALSE(in_wheel_scene(p));
  EXPECT_EQ(history(p), (Strings{"START"}));  // FRUITY was never built
  p.step();                                   // the 23rd update after the tap
  EXPECT_TRUE(in_wheel_scene(p));
  EXPECT_EQ(history(p), (Strings{"Home"}));
  EXPECT_EQ(p.world().count<tree::button>(), 0);
  EXPECT_EQ(p.world().count<tree::controller_camera>(), 0);
  EXPECT_EQ(p.world().count<controller_flavour_wheel_classic>(), 1);
  EXPECT_EQ(p.world().count<button_toggle_to_new>(), 1);

  // A button still entering turns round where it stands and leaves to the right.
  fixture::App q;
  open_path(q, {});
  browse::tap_slot(q, 1);
  q.step(slide + 9);  // FRUITY's list has entered for 9 updates
  tree::button* second = buttons(q)[1];
  ASSERT_EQ(second->v_button_side, -1);
  ASSERT_EQ(second->v_sin_angle, 36);
  q.tap(24, mid);  // the press frame takes it to 40 degrees, on the left
  EXPECT_EQ(second->v_button_side, 1);
  EXPECT_EQ(second->v_button_state, 2);
  EXPECT_DOUBLE_EQ(second->x, 312 + 720 * (1 - rt::dsin(44)));
}

// The tab overlaps the left end of the list buttons level with it: its tap
// is the tab's alone, so the button beneath neither pulses nor is chosen.
TEST(ModeSwitch, ATapOnTheTabOverAListButtonIsTheTabsAlone) {
  fixture::App p;
  open_path(p, {});
  const std::vector<tree::button*> root = buttons(p);
  const auto under = std::find_if(root.begin(), root.end(), [&](tree::button* b) {
    const rt::Sprite& mask = p.world().assets().sprites[b->mask_index];
    return rt::point_in_bbox(mask, b->x, b->y, 24, mid);
  });
  ASSERT_NE(under, root.end()) << "no list button lies under the tab";
  p.tap(24, mid);
  for (tree::button* b : root) {
    EXPECT_EQ(b->v_button_state, 2);
    EXPECT_EQ(b->v_button_side, 1);
    EXPECT_LT(b->v_button_size, 1.01);
  }
  p.step(slide);
  EXPECT_TRUE(in_wheel_scene(p));
  EXPECT_EQ(history(p), (Strings{"Home"}));
}

TEST(ModeSwitch, CardsLeaveToTheRightAndTheTreeReopensAtItsRootWithHome) {
  fixture::App p;
  open_path(p, {1, 0, 0});  // a card, three levels down
  tree::textbox* card = p.world().first<tree::textbox>();
  p.tap(24, mid);
  EXPECT_EQ(card->v_textbox_state, 2);
  EXPECT_EQ(card->v_textbox_side, 1);
  p.step(slide);
  ASSERT_TRUE(in_wheel_scene(p));
  p.step(slide);

  // And back: the tab at the right edge sends the wheel out to the left.
  controller_flavour_wheel_classic& w = *p.world().first<controller_flavour_wheel_classic>();
  p.tap(696, mid);
  EXPECT_EQ(w.v_state, 2);
  p.step(slide - 1);
  EXPECT_EQ(w.v_xmove_sin, 2);  // and 0, at x = -1200, in the switch's own frame
  EXPECT_TRUE(in_wheel_scene(p));
  p.step();
  ASSERT_FALSE(in_wheel_scene(p));
  EXPECT_EQ(labels(p).size(), 9u);
  EXPECT_EQ(history(p), (Strings{"Home"}));
  EXPECT_EQ(p.world().count<tree::controller_camera>(), 1);
  EXPECT_EQ(p.world().count<button_toggle_to_classic>(), 1);
  EXPECT_EQ(p.world().view().view.y, 0);
  p.step();
  EXPECT_EQ(p.world().first<tree::history>()->breadcrumb(), "Home ~ ");
  p.key(rt::key_back);
  p.step();
  EXPECT_TRUE(p.game().ended());
}

TEST(ModeSwitch, TheSwitchComesBeforeABackKeyChange) {
  struct Case {
    const char* order;
    int back_before_tap;  // frames; negative: the back key after the tap
    bool parent_built;
  };
  const Case cases[] = {{"the back key during the tab's slide-out", -5, false},
                        {"the tab during a back-key change", 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    fixture::App p;
    open_path(p, {1, 0});  // BERRY, below FRUITY
    std::vector<tree::button*> berry = buttons(p);
    if (c.back_before_tap > 0) {
      p.key(rt::key_back);
      p.step(c.back_before_tap);
    }
    p.tap(24, mid);
    if (c.back_before_tap < 0) {
      p.step(-c.back_before_tap - 1);
      p.key(rt::key_back);
      p.step();
      for (tree::button* b : berry) EXPECT_EQ(b->v_button_side, -1);  // negated again
    }
    bool built = false;
    for (int f = 0; f < 2 * slide && !in_wheel_scene(p); ++f) {
      p.step();
      built = built || history(p) == Strings{"START", "FRUITY"};
    }
    EXPECT_TRUE(in_wheel_scene(p));
    EXPECT_EQ(built, c.parent_built);
    EXPECT_EQ(history(p), (Strings{"Home"}));
  }
}

TEST(ModeSwitch, OnAScrolledListTheTabIsTappedWhereItIsDrawn) {
  fixture::App p;
  open_path(p, {4, 0});  // the ten-button list scrolls 0 to 192
  p.press(360, 900);
  p.step();
  p.move(360, 700);
  p.step();
  p.release(360, 700);
  p.step(120);
  ASSERT_NEAR(p.world().view().view.y, 192, 1e-3);
  // The tab is at scene y 640, on screen at 448.
  p.tap(24, mid - 192 + 1);
  const button_toggle_to_classic* tab = p.world().first<button_toggle_to_classic>();
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->y, mid);
  EXPECT_EQ(tab->v_button_state, 2);
  p.step(slide);
  EXPECT_TRUE(in_wheel_scene(p));
}

// The browser could not load the wheel's image: the app runs on the lists
// alone, the tab dimmed, and a tap on it opens a card saying so instead of
// switching; the card closes as the notices do and the lists carry on.
TEST(ModeSwitch, WithoutTheWheelImageTheTabSaysSoAndTheListsCarryOn) {
  rt::Assets assets = headless::shared_assets();
  assets.sprites[common::spr_flavour_wheel_classic] = {};
  fixture::App p(1080, 1920, 1, assets);
  p.step(slide);
  std::vector<rt::DrawCmd> d = tab_draws(p, common::spr_button_toggle_to_classic);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].x, 24);
  EXPECT_LT(d[1].colour.r, 128);  // dimmed
  EXPECT_EQ(d[1].colour.r, d[1].colour.b);

  const button_toggle_to_classic* tab = p.world().first<button_toggle_to_classic>();
  ASSERT_TRUE(tab);
  p.tap(24, mid);
  p.step(1 + slide);  // it opens in the frame after the tap and slides in
  const wheel::wheel_unavailable* card = p.world().first<wheel::wheel_unavailable>();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->v_textbox_state, common::slide_resting);
  EXPECT_EQ(tab->v_button_state, common::slide_resting);  // set aside, not leaving
  for (int f = 0; f < 3 * slide; ++f, p.step()) ASSERT_FALSE(in_wheel_scene(p));
  EXPECT_EQ(p.world().count<controller_flavour_wheel_classic>(), 0);

  p.key(rt::key_escape);
  p.step(slide + 1);
  EXPECT_FALSE(p.world().first<wheel::wheel_unavailable>());
  p.step(2 * slide);
  EXPECT_EQ(history(p), (Strings{"START"}));  // the list button under the tab kept out of it
  browse::tap_slot(p, 1);                     // FRUITY
  p.step(2 * slide);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY"}));

  // A second tap opens it again; a tap on the card puts it away.
  p.tap(24, mid);
  p.step(1 + slide);
  ASSERT_TRUE(p.world().first<wheel::wheel_unavailable>());
  p.tap(360, mid);
  p.step(slide + 1);
  EXPECT_FALSE(p.world().first<wheel::wheel_unavailable>());
  EXPECT_FALSE(in_wheel_scene(p));
}

}  // namespace
