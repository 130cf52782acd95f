// The breadcrumb bar through the headless platform: its text along the way
// down and back, the dip while the screen changes, and where the text lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/assets.h"
#include "browse.h"
#include "fixture.h"
#include "runtime/font.h"
#include "tree/history.h"

namespace {

using browse::open_path;
using browse::slide;

tree::history& bar(fixture::App& p) { return *p.world().first<tree::history>(); }

// The vertical extent of the breadcrumb's glyphs in the last frame, in scene
// coordinates; none when it drew nothing.
struct Extent {
  bool drawn = false;
  float top = 0, bottom = 0;
};
Extent breadcrumb_extent(fixture::App& p) {
  Extent e;
  const rt::DrawList& list = p.draw_list();
  for (const rt::DrawCmd& c : list.cmds) {
    if (c.type != rt::CmdType::glyphs || c.resource != common::font_history) continue;
    e.drawn = true;
    e.top = 1e9f;
    e.bottom = -1e9f;
    for (int i = c.first; i < c.first + c.count; ++i) {
      e.top = std::min(e.top, list.quads[i].y0);
      e.bottom = std::max(e.bottom, list.quads[i].y1);
    }
  }
  return e;
}

TEST(Breadcrumb, ShowsThePathDownAndBack) {
  fixture::App p;
  p.step();
  EXPECT_EQ(bar(p).v_sin_angle, 4);  // it rises with the root list
  EXPECT_EQ(bar(p).breadcrumb(), "START ~ ");
  p.step(slide - 1);
  EXPECT_EQ(bar(p).v_button_state, 1);
  EXPECT_EQ(bar(p).v_sin_angle, 90);

  browse::tap_slot(p, 1);
  p.step(2 * slide);
  EXPECT_EQ(bar(p).breadcrumb(), "START ~ FRUITY ~ ");
  browse::tap_slot(p, 0);
  p.step(2 * slide);
  EXPECT_EQ(bar(p).breadcrumb(), "START ~ FRUITY ~ BERRY ~ ");
  p.key(rt::key_back);
  p.step(2 * slide + 1);  // FRUITY's list, at rest and its back controller armed
  EXPECT_EQ(bar(p).breadcrumb(), "START ~ FRUITY ~ ");
  p.key(rt::key_back);
  p.step(2 * slide);
  EXPECT_EQ(bar(p).breadcrumb(), "START ~ ");
}

// A change of screen dips the bar: it sinks for 23 updates, the text changes
// at the bottom, and it rises for 23 more with the new screen.
TEST(Breadcrumb, TheTextChangesAtTheBottomOfTheDip) {
  struct Case {
    const char* change;
    bool back;
    std::string before, after;
  };
  const Case cases[] = {
      {"a tap", false, "START ~ FRUITY ~ ", "START ~ FRUITY ~ BERRY ~ "},
      {"the back key", true, "START ~ FRUITY ~ ", "START ~ "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    fixture::App p;
    open_path(p, {1});
    if (c.back) {
      p.key(rt::key_back);
      p.step();
    } else {
      browse::tap_slot(p, 0);
    }
    std::vector<std::pair<double, std::string>> seen;
    for (int f = 0; f < 2 * slide; ++f) {
      p.step();
      seen.emplace_back(bar(p).v_sin_angle, bar(p).breadcrumb());
    }
    for (int f = 0; f < 2 * slide; ++f) {
      const double angle =
          f < slide ? std::max(86.0 - 4 * f, 0.0) : std::min(4.0 * (f - slide + 1), 90.0);
      EXPECT_EQ(seen[f].first, angle) << "update " << f + 1;
      EXPECT_EQ(seen[f].second, f < slide - 1 ? c.before : c.after) << "update " << f + 1;
    }
    EXPECT_EQ(bar(p).v_button_state, 1);
  }
}

TEST(Breadcrumb, RestsOnTheViewsBottomEdgeAndDipsWhollyOutOfSightAlsoWrapped) {
  const std::vector<std::string> trails[] = {
      {"START"},
      {"START", "SOUR/FERMENTED", "ALCOHOL/FERMENTED", "OVERRIPE", "GREEN/VEGETATIVE",
       "NUTTY/COCOA", "PAPERY/MUSTY"},
  };
  for (const std::vector<std::string>& trail : trails) {
    SCOPED_TRACE(trail.size());
    fixture::App p;
    open_path(p, {});
    *p.globals().history = trail;
    // The root list scrolled a little: the bar stays with the view.
    p.press(360, 600);
    p.step();
    p.move(360, 570);
    p.step();
    p.release(360, 570);
    p.step();
    const rt::Rect v = p.world().view().view;
    ASSERT_EQ(v.y, 30);

    const rt::Font& font = p.world().assets().fonts[common::font_history];
    const double h = rt::text_height(font, bar(p).breadcrumb(), v.w);
    if (trail.size() > 1) {
      EXPECT_GE(rt::text_line_count(font, bar(p).breadcrumb(), v.w), 3);
    }
    Extent e = breadcrumb_extent(p);
    ASSERT_TRUE(e.drawn);
    EXPECT_LE(e.bottom, v.y + v.h);                         // on the bottom edge
    EXPECT_GT(e.bottom, v.y + v.h - font.line_height / 2);  // its last line
    EXPECT_GE(e.top, v.y + v.h - h);

    bar(p).v_button_state = 2;
    p.step(slide);
    EXPECT_EQ(bar(p).v_sin_angle, 0);
    EXPECT_GE(breadcrumb_extent(p).top, v.y + v.h);  // the whole text below the edge
  }
}

TEST(Breadcrumb, WithoutEntriesOrWithoutAListItDrawsNothingAndTheBackKeyEndsNothing) {
  for (const bool freed : {false, true}) {
    SCOPED_TRACE(freed ? "no list" : "an empty list");
    fixture::App p;
    open_path(p, {});
    if (freed)
      p.globals().history.reset();
    else
      p.globals().history->clear();
    p.step();
    EXPECT_FALSE(breadcrumb_extent(p).drawn);
    p.key(rt::key_back);
    p.step();
    EXPECT_EQ(p.game().ended(), !freed);  // an empty list holds at most one entry
  }
}

}  // namespace
