// Zooming the wheel: the zoom's limits and the point it keeps, the segment
// under a point at several zooms and angles, two fingers, the mouse wheel and
// the keys, turning about the wheel's own centre while zoomed, and 1x drawn
// exactly as unzoomed.
#include "wheel/wheel_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "browse.h"
#include "common/art.h"
#include "fixture.h"
#include "runtime/draw_hash.h"
#include "runtime/math.h"
#include "search/button_search.h"
#include "search/search_screen.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_layout.h"

namespace {

using wheel::controller_flavour_wheel_classic;
constexpr double W = 720, H = 1280;

controller_flavour_wheel_classic& open_wheel(fixture::App& p) {
  p.step(browse::slide);
  p.tap(24, H / 2);
  p.step(2 * browse::slide + 10);
  return *p.world().first<controller_flavour_wheel_classic>();
}

// Zoomed so at once, as a pinch would leave it.
void zoom_to(controller_flavour_wheel_classic& w, double zoom, double sx, double sy) {
  w.zoom = wheel::WheelZoom(W, H);
  w.zoom.zoom_about(sx, sy, zoom);
  w.v_zoom_goal = w.zoom.zoom();
}

// The wheel's own draw command (its shadow comes first), and the glyph
// commands of the zoomed wheel's names.
const rt::DrawCmd* wheel_cmd(fixture::App& p) {
  const rt::DrawCmd* last = nullptr;
  for (const rt::DrawCmd& c : p.game().draw_list().cmds)
    if (c.type == rt::CmdType::sprite && (c.resource == common::spr_flavour_wheel_classic ||
                                          c.resource == common::spr_flavour_wheel_plain))
      last = &c;
  return last;
}
int name_commands(fixture::App& p) {
  int n = 0;
  for (const rt::DrawCmd& c : p.game().draw_list().cmds)
    n += c.type == rt::CmdType::glyphs && c.resource >= common::font_wheel_bold;
  return n;
}

TEST(WheelZoom, StaysWithinItsLimitsAndKeepsThePointItZoomsAbout) {
  struct Case {
    const char* what;
    double zoom, sx, sy;  // asked for, about this screen point
    double want, left, top;
    bool keeps;  // the unzoomed point under (sx, sy) is still there
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::vector<Case> cases = {
      {"twice, about the middle", 2, 360, 640, 2, 180, 320, true},
      {"twice, about the bottom right corner", 2, 720, 1280, 2, 360, 640, true},
      {"beyond the most, about the left edge", 5, 0, 640, 3, 0, 640 - 640.0 / 3, true},
      {"below 1x", 0.5, 100, 100, 1, 0, 0, false},
      {"a hair above 1x is 1x", 1 + 1e-9, 500, 900, 1, 0, 0, false},
      {"nonsense", nan, 360, 640, 1, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wheel::WheelZoom z(W, H);
    const double ux = z.from_screen_x(c.sx), uy = z.from_screen_y(c.sy);
    z.zoom_about(c.sx, c.sy, c.zoom);
    EXPECT_EQ(z.zoom(), c.want);
    EXPECT_NEAR(z.left(), c.left, 1e-9);
    EXPECT_NEAR(z.top(), c.top, 1e-9);
    if (c.keeps) {
      EXPECT_NEAR(z.to_screen_x(ux), c.sx, 1e-9);
      EXPECT_NEAR(z.to_screen_y(uy), c.sy, 1e-9);
    }
  }
  // A pan that would show beyond the screen stops at its edge, and coming
  // back to 1x from anywhere is the whole screen again.
  wheel::WheelZoom z(W, H);
  z.place(0, 0, 360, 640, 2);
  EXPECT_EQ(z.left(), 0);
  EXPECT_EQ(z.top(), 0);
  z.zoom_about(700, 1200, 3);
  z.zoom_about(10, 10, 1);
  EXPECT_EQ(z.zoom(), 1);
  EXPECT_EQ(z.left(), 0);
  EXPECT_EQ(z.top(), 0);
}

// Each segment's middle, brought to three directions on the screen at
// several zooms: wherever it shows, the wheel finds that node under it.
TEST(WheelZoom, TheSegmentUnderAPointAtSeveralZoomsAndAngles) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  const std::vector<wheel::Segment> segments = wheel::wheel_segments();
  struct View {
    double zoom, sx, sy;
  };
  const View views[] = {{1.5, 300, 640}, {2, 100, 640}, {2, 500, 500}, {3, 60, 640}, {3, 400, 640}};
  std::set<const lexicon::Node*> found;
  int checked = 0;
  for (const View& v : views)
    for (double direction : {-40.0, 0.0, 35.0}) {
      for (const wheel::Segment& s : segments) {
        zoom_to(w, v.zoom, v.sx, v.sy);
        w.v_angle = w.v_anglecurrent = direction - s.mid();
        p.step();  // drawn so, which is what a tap is tested against
        const double r = (s.inner + s.outer) / 2 * w.v_scale;
        const double px = w.zoom.to_screen_x(w.x + r * rt::dcos(direction));
        const double py = w.zoom.to_screen_y(w.y - r * rt::dsin(direction));
        if (px < 0 || px >= W || py < 0 || py >= H) continue;
        ++checked;
        EXPECT_EQ(w.node_at(px, py), s.node) << s.node->label << " at " << v.zoom << "x";
        found.insert(s.node);
      }
    }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(found.size(), segments.size()) << "every segment is found somewhere zoomed";
  // Off the disc, zoomed: the hub and past the rim.
  zoom_to(w, 2, 0, H / 2);
  p.step();
  ASSERT_EQ(w.zoom.zoom(), 2);
  EXPECT_EQ(w.node_at(w.zoom.to_screen_x(w.x + 30), H / 2), nullptr);
  EXPECT_EQ(w.node_at(w.zoom.to_screen_x(w.x + 598), H / 2), nullptr);
}

// + and - zoom about the middle of the screen in three steps each way; the
// zoomed disc is the plain one with its names set as text, and back at 1x
// the wheel is drawn exactly as before it was zoomed.
TEST(WheelZoom, TheKeysZoomAboutTheMiddleAndOneXIsAsUnzoomed) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  const rt::DrawCmd before = *wheel_cmd(p);
  EXPECT_EQ(name_commands(p), 0);
  for (int i = 0; i < 3; ++i) {
    p.key(rt::key_zoom_in);
    p.step(30);
  }
  EXPECT_EQ(w.zoom.zoom(), wheel::max_zoom);
  EXPECT_NEAR(w.zoom.from_screen_x(W / 2), W / 2, 1e-9);
  EXPECT_NEAR(w.zoom.from_screen_y(H / 2), H / 2, 1e-9);
  const rt::DrawCmd zoomed = *wheel_cmd(p);
  EXPECT_EQ(zoomed.resource, common::spr_flavour_wheel_plain);
  EXPECT_FLOAT_EQ(zoomed.xscale, static_cast<float>(before.xscale * 3));
  EXPECT_GT(name_commands(p), 10);
  p.key(rt::key_zoom_in);  // no further
  p.step(30);
  EXPECT_EQ(w.zoom.zoom(), wheel::max_zoom);

  for (int i = 0; i < 3; ++i) {
    p.key(rt::key_zoom_out);
    p.step(30);
  }
  EXPECT_EQ(w.zoom.zoom(), 1);
  const rt::DrawCmd after = *wheel_cmd(p);
  EXPECT_EQ(after.resource, before.resource);
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.xscale, before.xscale);
  EXPECT_EQ(name_commands(p), 0);
}

// Two fingers: spreading them zooms about the point between them, which
// follows them; a hold the second finger joins neither coasts nor taps;
// pinching in past 1x is the whole screen again.
TEST(WheelZoom, TwoFingersZoomAboutThePointBetweenThem) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  p.press(300, 600);
  p.step();
  p.move(300, 590);  // the first finger turns the wheel a little
  p.step();
  const double turned = w.v_angle;
  EXPECT_NE(turned, 0);
  p.input({rt::InputEvent::down, 1, 300, 700});
  p.step();
  p.move(300, 540);
  p.input({rt::InputEvent::move, 1, 300, 760});  // 220 px apart, from 110, about (300, 650)
  p.step();
  EXPECT_DOUBLE_EQ(w.zoom.zoom(), 2);
  EXPECT_NEAR(w.zoom.from_screen_x(300), 300, 1e-9);
  EXPECT_NEAR(w.zoom.from_screen_y(650), 645, 1e-9);  // the point first between them
  p.move(350, 540);                                   // both move right: the view pans with them
  p.input({rt::InputEvent::move, 1, 350, 760});
  p.step();
  EXPECT_NEAR(w.zoom.from_screen_x(350), 300, 1e-9);
  p.release(350, 540);
  p.input({rt::InputEvent::up, 1, 350, 760});
  p.step(60);
  EXPECT_EQ(w.v_angle, turned) << "the wheel stays where the first finger left it";
  EXPECT_EQ(w.v_flickvelocity, 0);
  EXPECT_EQ(p.world().first<tree::textbox>(), nullptr) << "no tap";
  EXPECT_DOUBLE_EQ(w.zoom.zoom(), 2);

  p.press(200, 600);
  p.input({rt::InputEvent::down, 1, 400, 700});
  p.step();
  p.move(290, 640);
  p.input({rt::InputEvent::move, 1, 310, 660});
  p.step();
  EXPECT_EQ(w.zoom.zoom(), 1);
  EXPECT_EQ(w.zoom.left(), 0);
  EXPECT_EQ(w.zoom.top(), 0);
  p.release(290, 640);
  p.input({rt::InputEvent::up, 1, 310, 660});
  p.step();

  // A pinch that began on the mode switch tab is no tap on it.
  p.press(696, H / 2);
  p.input({rt::InputEvent::down, 1, 500, 900});
  p.step();
  p.input({rt::InputEvent::up, 1, 500, 900});
  p.release(696, H / 2);
  p.step(3 * browse::slide);
  EXPECT_EQ(p.world().scene().name, "rm_main_classic");
}

// The mouse wheel's zoom eases to its factor about the pointer; while
// zoomed, a drag turns the wheel about its own centre, off the screen's left.
TEST(WheelZoom, TheMouseWheelZoomsAboutThePointerAndTheWheelTurnsAboutItsCentre) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  p.input({rt::InputEvent::zoom, 0, 300, H / 2, 2000});
  p.step();
  EXPECT_GT(w.zoom.zoom(), 1);
  EXPECT_LT(w.zoom.zoom(), 2) << "it eases";
  p.step(30);
  EXPECT_EQ(w.zoom.zoom(), 2);
  EXPECT_NEAR(w.zoom.from_screen_x(300), 300, 1e-9);
  // The centre now shows at x = -300: 100 px up at x = 300 is 9.46 degrees
  // about it (it would be 18.43 about the unzoomed centre).
  const double centre_x = w.zoom.to_screen_x(w.x);
  EXPECT_NEAR(centre_x, -300, 1e-9);
  p.press(300, H / 2);
  p.step(50);  // a slow hold: no coast
  p.move(300, H / 2 - 100);
  p.step();
  p.release(300, H / 2 - 100);
  p.step();
  EXPECT_NEAR(std::abs(w.v_angle), std::atan2(100, 600) * 180 / M_PI, 1e-9);
  EXPECT_EQ(w.v_flickvelocity, 0);
}

// Zoomed, the disc reaches under the tabs; a tap on one is the tab's alone.
TEST(WheelZoom, TheTabsOverTheZoomedDiscKeepTheirTaps) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  w.zoom = wheel::WheelZoom(W, H);
  w.zoom.place(400, 300, 692, search::tab_y, 3);  // an attribute under the search's tab
  w.v_zoom_goal = 3;
  p.step();
  ASSERT_NE(w.node_at(692, search::tab_y), nullptr) << "the disc is under the search's tab";
  ASSERT_NE(w.node_at(696, H / 2), nullptr) << "and under the mode switch";
  p.press(692, search::tab_y);
  p.step();
  EXPECT_EQ(w.v_flicking, 0) << "the wheel left the press to the tab";
  p.release(692, search::tab_y);
  p.step(browse::slide);
  EXPECT_NE(p.world().first<search::search_screen>(), nullptr);
  p.key(rt::key_escape);
  p.step(browse::slide + 1);
  EXPECT_EQ(p.world().first<tree::textbox>(), nullptr) << "no card was read under it";
  p.press(696, H / 2);
  p.step();
  EXPECT_EQ(w.v_flicking, 0);
  p.release(696, H / 2);
  p.step(3 * browse::slide);
  EXPECT_EQ(p.world().scene().name, "rm_main");
}

// A tap at 3x reads the attribute under it; the next visit to the wheel is
// at 1x again.
TEST(WheelZoom, ATapZoomedReadsItsSegmentAndANewVisitIsUnzoomed) {
  fixture::App p;
  controller_flavour_wheel_classic& w = open_wheel(p);
  for (int i = 0; i < 3; ++i) {
    p.key(rt::key_zoom_in);
    p.step(20);
  }
  ASSERT_EQ(w.zoom.zoom(), wheel::max_zoom);
  const double x = 560, y = H / 2;  // 427 px out on the unzoomed disc: an attribute
  const lexicon::Node* under = w.node_at(x, y);
  ASSERT_NE(under, nullptr);
  ASSERT_EQ(under->kind, lexicon::NodeKind::leaf);
  p.tap(x, y);
  p.step(browse::slide);
  ASSERT_NE(p.world().first<tree::textbox>(), nullptr);
  EXPECT_EQ(p.world().first<tree::textbox>()->v_textbox_header, under->label);
  p.key(rt::key_escape);
  p.step(browse::slide + 2);

  p.tap(696, H / 2);  // to the lists, and back to the wheel
  p.step(3 * browse::slide);
  p.tap(24, H / 2);
  p.step(3 * browse::slide);
  controller_flavour_wheel_classic* again = p.world().first<controller_flavour_wheel_classic>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->zoom.zoom(), 1);
  EXPECT_EQ(wheel_cmd(p)->resource, common::spr_flavour_wheel_classic);
}

// Hosts that draw finer than the art get the wheel at rest as its plain disc
// with the names set as text over it, as zoomed: the frame itself, and so
// its hash, is the same with or without them.
TEST(WheelZoom, AtRestTheNamesAreSetAsTextForHostsThatDrawFiner) {
  fixture::App plain_host, finer_host;
  finer_host.world().draw_list().finer_wanted = true;
  open_wheel(plain_host);
  controller_flavour_wheel_classic& w = open_wheel(finer_host);
  const rt::DrawList& a = plain_host.game().draw_list();
  const rt::DrawList& b = finer_host.game().draw_list();
  EXPECT_EQ(rt::hash_draw_list(0, a), rt::hash_draw_list(0, b));
  EXPECT_TRUE(a.finer.empty());
  ASSERT_EQ(b.finer.size(), 1u);
  const rt::FinerDraw& f = b.finer[0];
  EXPECT_EQ(&b.cmds[static_cast<std::size_t>(f.at)], wheel_cmd(finer_host));
  EXPECT_EQ(f.sprite, common::spr_flavour_wheel_plain);
  ASSERT_GT(f.count, 20) << "the names on the screen";
  std::set<int> faces;
  for (int i = f.first; i < f.first + f.count; ++i) {
    const rt::DrawCmd& c = b.finer_cmds[static_cast<std::size_t>(i)];
    ASSERT_EQ(c.type, rt::CmdType::glyphs);
    ASSERT_GE(c.resource, common::font_wheel_bold);
    ASSERT_LE(c.first + c.count, static_cast<int>(b.finer_quads.size()));
    EXPECT_EQ(c.x, b.cmds[static_cast<std::size_t>(f.at)].x) << "turned about the wheel's centre";
    faces.insert(c.resource < common::font_wheel_semibold);
  }
  EXPECT_EQ(faces.size(), 2u) << "the categories bold, the rest semibold";

  // Zoomed, the names are the frame's own and nothing is drawn finer.
  zoom_to(w, 2, 360, 640);
  finer_host.step(1);
  EXPECT_TRUE(b.finer.empty());
  EXPECT_GT(name_commands(finer_host), 0);
}

}  // namespace
