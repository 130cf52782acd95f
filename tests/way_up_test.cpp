// Going up by touch alone: a tap on an entry of the breadcrumb goes up to
// that level, a swipe in from the left edge goes up one, each as the back
// key would, and neither takes a gesture that is another's.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "browse.h"
#include "common/art.h"
#include "fixture.h"
#include "runtime/font.h"
#include "tree/button.h"
#include "tree/history.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace {

using browse::history;
using browse::open_path;
using browse::slide;
using Strings = std::vector<std::string>;

struct Point {
  double x = 0, y = 0;
};

// The centre of the breadcrumb entry that goes up to `label`, as the screen
// describes it; none when no entry does.
std::optional<Point> entry(fixture::App& p, const std::string& label) {
  const rt::Semantics& s = p.game().semantics();
  for (const rt::SemanticNode& n : s.nodes)
    if (n.role == rt::Role::button && n.label == "Up to " + label)
      return Point{(n.x0 + n.x1) / 2, (n.y0 + n.y1) / 2};
  return std::nullopt;
}

// What the screen shows: its breadcrumb, its list or its card.
Strings screen(fixture::App& p) {
  Strings out = history(p);
  out.emplace_back("|");
  for (const std::string& l : browse::labels(p)) out.push_back(l);
  p.world().with<tree::textbox>([&](tree::textbox& t) { out.emplace_back(t.v_textbox_header); });
  return out;
}

// The screen that pressing the back key `times` times, each once the screen
// is at rest, leaves on the way down `path`.
Strings backed(const std::vector<int>& path, int times) {
  fixture::App p;
  open_path(p, path);
  for (int i = 0; i < times; ++i) {
    p.key(rt::key_back);
    p.step(3 * slide);
  }
  return screen(p);
}

// A finger from (x, y) to (x + dx, y + dy) in `steps` frames, then lifted.
void swipe(fixture::App& p, double x, double y, double dx, double dy, int steps = 10) {
  p.press(x, y);
  p.step();
  for (int i = 1; i <= steps; ++i) {
    p.move(x + dx * i / steps, y + dy * i / steps);
    p.step();
  }
  p.release(x + dx, y + dy);
  p.step();
}

const std::vector<int> blackberry = {1, 0, 0};  // FRUITY, BERRY, BLACKBERRY's card

// A launch that shows the disclaimer (and no release notes), one second in.
fixture::App with_disclaimer(rt::MemorySettings& seen) {
  fixture::Launch l;
  l.notices = true;
  l.settings = &seen;
  return fixture::App(l);
}

TEST(WayUp, ATapOnTheBreadcrumbGoesUpAsTheBackKeyPressedThatOftenWould) {
  struct Case {
    const char* what;
    std::vector<int> path;
    std::string tapped;  // the entry's label
    int levels;          // how far up it should go; 0: nowhere
  };
  const Case cases[] = {
      {"START on a card", blackberry, "START", 3},
      {"a category on a card", blackberry, "FRUITY", 2},
      {"the card's own list", blackberry, "BERRY", 1},
      {"START on a category's list", {1}, "START", 1},
      {"a wrapped breadcrumb's lower line", {2, 1, 0}, "ALCOHOL/FERMENTED", 1},
      {"a wrapped breadcrumb's upper line", {2, 1, 0}, "SOUR/FERMENTED", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::App p;
    open_path(p, c.path);
    const std::optional<Point> at = entry(p, c.tapped);
    ASSERT_TRUE(at);
    p.tap(at->x, at->y);
    p.step(2 * slide);
    EXPECT_EQ(screen(p), backed(c.path, c.levels));
    EXPECT_FALSE(p.game().ended());
  }
}

// One change: the screen slides out once, as for one press of the back key,
// and the parent's parent slides in.
TEST(WayUp, ATapSlidesAsOneBackKeyDoes) {
  fixture::App tapped, keyed;
  open_path(tapped, blackberry);
  open_path(keyed, blackberry);
  const Point at = *entry(tapped, "START");
  tapped.press(at.x, at.y);
  tapped.step();
  keyed.step();
  tapped.release(at.x, at.y);
  keyed.key(rt::key_back);
  for (int f = 0; f < slide; ++f) {  // the input's frame, then the slide out
    tapped.step();
    keyed.step();
    ASSERT_EQ(tapped.draw_list().cmds.size(), keyed.draw_list().cmds.size()) << f;
    tree::textbox* a = tapped.world().first<tree::textbox>();
    tree::textbox* b = keyed.world().first<tree::textbox>();
    ASSERT_TRUE(a && b) << f;
    EXPECT_EQ(a->x, b->x) << f;
    EXPECT_EQ(tapped.world().first<tree::history>()->v_sin_angle,
              keyed.world().first<tree::history>()->v_sin_angle);
  }
  tapped.step();
  EXPECT_EQ(history(tapped), Strings{"START"});
  EXPECT_EQ(browse::labels(tapped).size(), 9u);
  for (tree::button* b : browse::buttons(tapped)) EXPECT_EQ(b->v_button_state, 0) << "entering";
}

TEST(WayUp, TapsThatGoNowhere) {
  struct Case {
    const char* what;
    bool notices;
    std::vector<int> path;
    int frames_after;  // frames after the path's last screen began to slide in
    std::string tapped;
  };
  const Case cases[] = {
      {"the last entry, the screen itself", false, blackberry, 2 * slide, "BLACKBERRY"},
      {"on the root, whose one entry is the last", false, {}, slide, "START"},
      {"while the card slides in", false, blackberry, slide + 5, "START"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::App p;
    p.step(slide);
    for (std::size_t i = 0; i < c.path.size(); ++i) {
      browse::tap_slot(p, c.path[i]);
      p.step(i + 1 < c.path.size() ? 2 * slide : c.frames_after);
    }
    const Strings before = screen(p);
    // The middle of the entry's words, as drawn on the bottom edge at rest.
    const rt::Font& f = headless::shared_assets().fonts[common::font_history];
    const std::string& text = p.world().first<tree::history>()->breadcrumb();
    const std::size_t at = text.find(c.tapped);
    ASSERT_NE(at, std::string::npos);
    p.tap(f.line_width(text.substr(0, at)) + f.line_width(c.tapped) / 2, p.globals().H - 10);
    p.step(3 * slide);
    EXPECT_EQ(screen(p), before);
    EXPECT_FALSE(p.game().ended());
  }
}

// A notice freezes the app: a tap on the breadcrumb beneath it is not the
// bar's, and nothing is lost once the notice has gone.
TEST(WayUp, ATapUnderANoticeIsTheNoticesAlone) {
  rt::MemorySettings seen("[version]\nnumber=120\n");
  fixture::App p = with_disclaimer(seen);
  p.step(slide);
  browse::tap_slot(p, 1);  // FRUITY, before the disclaimer opens at frame 60
  p.step(60 + slide - p.game().frames() + 2);
  ASSERT_EQ(history(p), (Strings{"START", "FRUITY"}));
  p.tap(40, p.globals().H - 10);  // START, under the dimmed copy
  p.step(slide);
  p.key(rt::key_escape);
  p.step(2 * slide);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY"}));
  EXPECT_EQ(browse::labels(p).size(), 4u);
}

// The list button that reaches under an entry leaves the entry's taps to
// it, and keeps its taps everywhere else.
TEST(WayUp, AListButtonUnderAnEntryLeavesItsTapsToIt) {
  fixture::App p;
  open_path(p, {4, 0});  // OTHER, PAPERY/MUSTY: its last button reaches under the bar
  ASSERT_EQ(history(p), (Strings{"START", "OTHER", "PAPERY/MUSTY"}));
  const double H = p.globals().H;
  const Point other = *entry(p, "OTHER");
  p.tap(other.x, H - 4);
  p.step(2 * slide);
  EXPECT_EQ(history(p), (Strings{"START", "OTHER"}));
  open_path(p, {0});
  browse::tap_slot(p, 9);  // beside the entries
  p.step(2 * slide);
  EXPECT_EQ(history(p).size(), 4u);
}

// The way up is a navigation landmark of buttons, reached by the keyboard
// after the screen's own entries and acted on by Enter, as readers act.
TEST(WayUp, ReadersAndTheKeyboardReachTheWayUp) {
  fixture::App p;
  open_path(p, {1, 0});  // FRUITY, BERRY
  const rt::Semantics& s = p.game().semantics();
  int nav = -1;
  Strings ups;
  for (std::size_t i = 0; i < s.nodes.size(); ++i) {
    const rt::SemanticNode& n = s.nodes[i];
    if (n.role == rt::Role::navigation) nav = static_cast<int>(i);
    if (n.leads == rt::Leads::up) {
      EXPECT_EQ(n.parent, nav);
      EXPECT_TRUE(n.activatable);
      // At least 24 x 24 CSS px on a phone 320 px wide.
      EXPECT_GE((n.x1 - n.x0) * 320 / 720, 24) << n.label;
      EXPECT_GE((n.y1 - n.y0) * 320 / 720, 24) << n.label;
      ups.emplace_back(n.label);
    }
  }
  ASSERT_GE(nav, 0);
  EXPECT_EQ(ups, (Strings{"Up to START", "Up to FRUITY"}));
  // After the screen's own entries, before the switches to other screens.
  EXPECT_EQ(browse::labels(s, rt::Role::button),
            (Strings{"BLACKBERRY", "RASPBERRY", "BLUEBERRY", "STRAWBERRY", "Up to START",
                     "Up to FRUITY", "Search flavours", "Flavour wheel"}));

  // Tab from the list's last entry reaches the way up.
  for (int i = 0; i < 5; ++i) {
    p.key(rt::key_tab);
    p.step();
  }
  ASSERT_GE(p.game().focused(), 0);
  EXPECT_EQ(p.game().semantics().nodes[static_cast<std::size_t>(p.game().focused())].label,
            "Up to START");
  p.key(rt::key_enter);
  p.step(3 * slide);
  EXPECT_EQ(history(p), Strings{"START"});
}

TEST(WayUp, ASwipeInFromTheLeftEdgeGoesUpOneLevel) {
  struct Case {
    const char* what;
    std::vector<int> path;  // {-1}: the wheel
    double x, y, dx, dy;
    int steps;
    Strings history;  // after it, once the screens are at rest
  };
  const double H = 1280;
  const Case cases[] = {
      {"from the edge, on a card", blackberry, 4, 500, 240, 10, 10, {"START", "FRUITY", "BERRY"}},
      {"from the edge, over a list's buttons", {1, 0}, 10, 300, 300, -20, 8, {"START", "FRUITY"}},
      {"from the edge, slowly, down a little", {1}, 0, 700, 190, 80, 40, {"START"}},
      {"from 30 px in",
       blackberry,
       30,
       500,
       300,
       0,
       10,
       {"START", "FRUITY", "BERRY", "BLACKBERRY"}},
      {"too short", blackberry, 4, 500, 170, 0, 10, {"START", "FRUITY", "BERRY", "BLACKBERRY"}},
      {"too steep", blackberry, 4, 500, 200, 120, 10, {"START", "FRUITY", "BERRY", "BLACKBERRY"}},
      {"up or down the list", {4, 0}, 4, 900, 0, -400, 10, {"START", "OTHER", "PAPERY/MUSTY"}},
      // No way up from the root: the release is the tap of the button under it.
      {"on the root", {}, 4, 500, 300, 0, 10, {"START", "GREEN/VEGETATIVE"}},
      {"the wheel's tab, tapped", {1}, 4, H / 2, 0, 0, 1, {"Home"}},
      {"on the wheel", {-1}, 4, H / 2 + 200, 300, 0, 10, {"Home"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::App p;
    if (c.path == std::vector<int>{-1}) {
      p.step(slide);
      p.tap(24, p.globals().H / 2);  // to the wheel
      p.step(3 * slide);
      ASSERT_TRUE(p.world().first<wheel::controller_flavour_wheel_classic>());
    } else {
      open_path(p, c.path);
    }
    swipe(p, c.x, c.y, c.dx, c.dy, c.steps);
    p.step(3 * slide);
    EXPECT_FALSE(p.game().ended());
    EXPECT_EQ(history(p), c.history);
    if (c.path == std::vector<int>{1, 0}) {
      EXPECT_EQ(browse::labels(p).size(), 4u) << "FRUITY's list, and no button of BERRY's opened";
    }
  }
}

// A swipe that a notice interrupts ends there: the release after the notice
// is not the swipe's.
TEST(WayUp, ASwipeANoticeInterruptsEndsThere) {
  rt::MemorySettings seen("[version]\nnumber=120\n");
  fixture::App p = with_disclaimer(seen);
  p.step(slide);
  browse::tap_slot(p, 1);  // FRUITY
  p.step(60 - p.game().frames() - 2);
  p.press(4, 800);
  p.step(slide + 6);  // the disclaimer opens and rests
  p.key(rt::key_escape);
  p.step(2 * slide);
  for (int i = 1; i <= 10; ++i) {
    p.move(4 + 30 * i, 800);  // below the list: the release is nobody's tap
    p.step();
  }
  p.release(304, 800);
  p.step(3 * slide);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY"}));
}

}  // namespace
