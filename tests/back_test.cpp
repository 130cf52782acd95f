// Back navigation through the headless platform: when the back controller
// takes the back key, what it sends out and builds, and where the back key
// ends the app instead.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "tree/controller_return.h"
#include "tree/history.h"
#include "tree/textbox.h"

namespace {

using browse::buttons;
using browse::history;
using browse::labels;
using browse::open_path;
using browse::slide;
using Strings = std::vector<std::string>;

void back(fixture::App& p) {
  p.key(rt::key_back);
  p.step();
}

tree::controller_return* back_controller(fixture::App& p) {
  return p.world().first<tree::controller_return>();
}

TEST(Back, TakenFromTheTwentyFourthUpdateOfAScreen) {
  fixture::App p;
  p.step(slide);
  browse::tap_slot(p, 1);  // FRUITY
  p.step(slide);           // its screen is built in the last of these frames
  ASSERT_EQ(history(p), (Strings{"START", "FRUITY"}));
  tree::controller_return* r = back_controller(p);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->v_button_tree, 114);  // the root
  EXPECT_EQ(p.world().count<tree::controller_return>(), 1);

  for (int update = 1; update <= slide; ++update) back(p);  // not yet at rest
  EXPECT_EQ(r->v_button_state, 1);
  for (tree::button* b : buttons(p)) EXPECT_EQ(b->v_button_state, 1);
  EXPECT_EQ(history(p).size(), 2u);

  back(p);  // the 24th update
  EXPECT_EQ(r->v_button_state, 2);
  std::vector<tree::button*> bs = buttons(p);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(bs[i]->v_button_state, 2);
    EXPECT_EQ(bs[i]->v_button_side, i % 2 == 0 ? -1 : 1);
  }
  EXPECT_EQ(p.world().first<tree::history>()->v_button_state, 2);
  p.step(slide);
  EXPECT_EQ(history(p), (Strings{"START"}));
  EXPECT_EQ(labels(p).size(), 9u);
  EXPECT_FALSE(back_controller(p));  // the root has none
  EXPECT_FALSE(p.game().ended());
}

TEST(Back, OnACardReturnsToItsListOneEntryShorter) {
  fixture::App p;
  open_path(p, {1, 0, 0});  // FRUITY, BERRY, BLACKBERRY's card
  tree::textbox* card = p.world().first<tree::textbox>();
  ASSERT_TRUE(card);
  back(p);
  EXPECT_EQ(card->v_textbox_state, 2);
  EXPECT_EQ(card->v_textbox_side, -1);
  p.step();
  EXPECT_LT(card->x, 360);  // toward the left edge
  p.step(slide - 2);
  EXPECT_EQ(p.world().count<tree::textbox>(), 1);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY", "BERRY", "BLACKBERRY"}));
  p.step();  // the 23rd update after the key
  EXPECT_EQ(p.world().count<tree::textbox>(), 0);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY", "BERRY"}));
  EXPECT_EQ(labels(p), (Strings{"BLACKBERRY", "RASPBERRY", "BLUEBERRY", "STRAWBERRY"}));
  for (tree::button* b : buttons(p)) EXPECT_EQ(b->v_button_state, 0);
  ASSERT_TRUE(back_controller(p));
  EXPECT_EQ(back_controller(p)->v_button_tree, 107);  // FRUITY
  EXPECT_EQ(p.world().count<tree::controller_return>(), 1);
}

TEST(Back, MorePressesDuringAChangeGoUpOneLevel) {
  struct Case {
    const char* what;
    std::vector<int> path;
    std::set<int> presses;  // frames counted from the first press, which is 0
    Strings history;
    bool ended;
  };
  const Case cases[] = {
      {"below the root, during the slide-out and the slide-in",
       {1, 0},
       {0, 10, 30},
       {"START", "FRUITY"},
       false},
      {"to the root, during the slide-out", {1}, {0, 10, 22}, {"START"}, false},
      {"to the root, in the frame of the return", {1}, {0, slide}, {"START"}, false},
      {"to the root, in the frame after the return", {1}, {0, slide + 1}, {"START"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::App p;
    open_path(p, c.path);
    for (int f = 0; f < 3 * slide; ++f) {
      if (c.presses.count(f)) p.key(rt::key_back);
      p.step();
    }
    EXPECT_EQ(p.game().ended(), c.ended);
    if (!c.ended) {
      EXPECT_EQ(history(p), c.history);
    }
  }
}

TEST(Back, ATapRemovesTheBackControllerAtOnce) {
  fixture::App p;
  open_path(p, {1});
  browse::tap_slot(p, 0);  // BERRY
  EXPECT_EQ(p.world().count<tree::controller_return>(), 0);
  for (int f = 1; f < slide; ++f) back(p);  // every frame of the slide-out
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY"}));
  back(p);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY", "BERRY"}));
  EXPECT_EQ(labels(p)[0], "BLACKBERRY");
  EXPECT_FALSE(p.game().ended());
}

TEST(Back, OnTheRootEndsTheAppAndFreesTheBreadcrumb) {
  struct Case {
    const char* when;
    int tap_slot;  // -1: at rest
    int frames_after_tap;
  };
  const Case cases[] = {{"at rest", -1, 0}, {"while the root list slides out", 1, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    fixture::App p;
    open_path(p, {});
    if (c.tap_slot >= 0) {
      browse::tap_slot(p, c.tap_slot);
      p.step(c.frames_after_tap);
    }
    back(p);
    EXPECT_TRUE(p.game().ended());
    EXPECT_FALSE(p.globals().history);  // the breadcrumb bar's app-end handler freed it
  }
}

TEST(Back, InTheMiddleOfADragStillGoesUpToTheTopOfTheParent) {
  fixture::App p;
  open_path(p, {1});
  p.press(360, 500);
  p.step();
  p.move(360, 700);
  p.step();
  ASSERT_EQ(p.world().view().view.y, -200);
  back(p);
  p.step(slide);
  EXPECT_EQ(history(p), (Strings{"START"}));
  EXPECT_EQ(p.world().view().view.y, 0);
  EXPECT_EQ(p.draw_list().view_y, 0);  // the root screen is drawn from the top
}

}  // namespace
