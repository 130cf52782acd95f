// Reading the wheel by tapping it: what counts as a tap rather than a turn,
// every segment at several angles, a card over the wheel and how it closes,
// and a category's tap opening its list with the breadcrumb of browsing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "runtime/math.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_layout.h"

namespace {

using wheel::controller_flavour_wheel_classic;
constexpr double cy = 640;  // the wheel's centre, on the left edge of a 720 x 1280 screen
constexpr int settle = 3 * browse::slide;

controller_flavour_wheel_classic& open_wheel(fixture::App& p) {
  p.step(browse::slide);
  p.tap(24, cy);
  p.step(2 * browse::slide + 10);
  return *p.world().first<controller_flavour_wheel_classic>();
}

// The wheel drawn at this angle, still.
void set_angle(fixture::App& p, controller_flavour_wheel_classic& w, double angle) {
  w.v_angle = w.v_anglecurrent = angle;
  p.step();  // drawn, so its taps are tested at this angle
}

// A screen point over the middle of segment s with the wheel at `angle`.
headless::Platform::Point over(const controller_flavour_wheel_classic& w, const wheel::Segment& s,
                               double angle) {
  const double r = (s.inner + s.outer) / 2 * w.v_scale, d = s.mid() + angle;
  return {w.x + r * rt::dcos(d), w.y - r * rt::dsin(d)};
}

std::string card_header(fixture::App& p) {
  tree::textbox* t = p.world().first<tree::textbox>();
  return t ? std::string(t->v_textbox_header) : "";
}

const wheel::Segment& segment_of(std::string_view label) {
  static const std::vector<wheel::Segment> all = wheel::wheel_segments();
  for (const wheel::Segment& s : all)
    if (s.node->label == label) return s;
  throw std::runtime_error("no segment");
}

// Every segment, brought to three directions on the screen: a tap on its
// middle reads that node, an attribute as its card and anything else as its
// list, by the mode switch.
TEST(WheelTap, EverySegmentAtSeveralAnglesReadsItsNode) {
  const std::vector<wheel::Segment> segments = wheel::wheel_segments();
  ASSERT_EQ(segments.size(), 110u);
  for (const wheel::Segment& s : segments) {
    for (double on_screen : {0.0, 41.0, -37.5}) {
      SCOPED_TRACE(std::string(s.node->label) + " at " + std::to_string(on_screen));
      fixture::App p;
      controller_flavour_wheel_classic& w = open_wheel(p);
      const double angle = on_screen - s.mid();
      set_angle(p, w, angle);
      const headless::Platform::Point at = over(w, s, angle);
      ASSERT_EQ(w.node_at(at.x, at.y), s.node);
      p.tap(at.x, at.y);
      if (s.node->kind == lexicon::NodeKind::leaf) {
        p.step(settle);
        EXPECT_EQ(card_header(p), s.node->label);
      } else {
        EXPECT_EQ(p.globals().open_on_entry, s.node->id);
      }
    }
  }
}

// The tap-versus-turn rule, through real input: a tap stays within a couple
// of degrees and a few px, on a wheel that was not coasting. FRUITY's
// segment lies near the hub, where a few px turn the wheel by degrees.
TEST(WheelTap, TapsAreToldFromTurns) {
  struct Case {
    const char* what;
    double stray_along;  // px the finger moves along the rim before it lifts
    double stray_out;    // px it moves outward
    bool coasting;       // the wheel coasts as the finger goes down
    bool cancelled;      // the system takes the touch away
    bool reads;
  };
  const std::vector<Case> cases = {
      {"a still tap", 0, 0, false, false, true},
      {"a tap that wavers a little", 4, 5, false, false, true},  // 1.5 degrees, 6.4 px
      {"a finger that strays outward", 0, 13, false, false, false},
      {"a small turn", 8, 0, false, false, false},  // 2.9 degrees in 8 px
      {"a tap that stops a coast", 0, 0, true, false, false},
      {"a touch the system took", 0, 0, false, true, false},
  };
  const wheel::Segment& fruity = segment_of("FRUITY");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fixture::App p;
    controller_flavour_wheel_classic& w = open_wheel(p);
    set_angle(p, w, -fruity.mid());
    const headless::Platform::Point at = over(w, fruity, -fruity.mid());
    if (c.coasting) w.v_flickvelocity = 3;
    p.press(at.x, at.y);
    p.step();
    p.move(at.x + c.stray_out, at.y - c.stray_along);
    p.step();
    if (c.cancelled)
      p.input({rt::InputEvent::cancel});
    else
      p.release(at.x + c.stray_out, at.y - c.stray_along);
    p.step();
    EXPECT_EQ(p.globals().open_on_entry, c.reads ? fruity.node->id : -1);
  }
}

// A card over the wheel closes by back, by Escape or by a tap on it, and the
// app goes on; with none open, back ends the app as ever.
TEST(WheelTap, ACardOverTheWheelClosesAndTheAppGoesOn) {
  const wheel::Segment& lemon = segment_of("LEMON");
  for (int how = 0; how < 3; ++how) {
    SCOPED_TRACE(how);
    fixture::App p;
    controller_flavour_wheel_classic& w = open_wheel(p);
    set_angle(p, w, 20 - lemon.mid());
    const headless::Platform::Point at = over(w, lemon, 20 - lemon.mid());
    p.tap(at.x, at.y);
    p.step(settle);
    ASSERT_EQ(card_header(p), "LEMON");
    const rt::Semantics& s = p.game().semantics();
    EXPECT_EQ(s.nodes[0].role, rt::Role::image);
    bool heading = false;
    for (const rt::SemanticNode& n : s.nodes) heading |= n.role == rt::Role::heading;
    EXPECT_TRUE(heading) << "the card is described";
    tree::textbox* card = p.world().first<tree::textbox>();
    if (how == 0) p.key(rt::key_back);
    if (how == 1) p.key(rt::key_escape);
    if (how == 2) p.tap(card->x, card->y);
    p.step(settle);
    EXPECT_FALSE(p.game().ended());
    EXPECT_EQ(p.world().count<tree::textbox>(), 0u);
    const double before = w.v_angle;
    EXPECT_EQ(before, 20 - lemon.mid()) << "the tap on the card turned nothing";
    p.key(rt::key_back);
    p.step(2);
    EXPECT_TRUE(p.game().ended());
  }
}

// BERRY's segment opens the BERRY list with the breadcrumb browsing there
// gives, and the back key climbs from it.
TEST(WheelTap, ASubGroupOpensItsListWithTheBreadcrumbOfBrowsing) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  const wheel::Segment& berry = segment_of("BERRY");
  set_angle(p, w, -berry.mid());
  const headless::Platform::Point at = over(w, berry, -berry.mid());
  p.tap(at.x, at.y);
  p.step(2 * settle);
  EXPECT_EQ(p.game().semantics().title, "Home ~ FRUITY ~ BERRY");
  EXPECT_EQ(browse::labels(p),
            (std::vector<std::string>{"BLACKBERRY", "RASPBERRY", "BLUEBERRY", "STRAWBERRY"}));
  EXPECT_EQ(p.globals().open_on_entry, -1);
  p.key(rt::key_back);
  p.step(settle);
  EXPECT_EQ(p.game().semantics().title, "Home ~ FRUITY");
  p.key(rt::key_back);
  p.step(settle);
  EXPECT_EQ(p.game().semantics().title, "Home");
  EXPECT_EQ(browse::labels(p).size(), 9u);
}

}  // namespace
