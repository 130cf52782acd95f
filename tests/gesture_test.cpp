// Gestures at the edges of a frame, each as a short session on a phone
// whose release notes have been seen: a lift and the next press in one
// frame, and a touch the system takes away.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/headless/replay.h"
#include "runtime/session.h"
#include "tree/button.h"
#include "tree/controller_camera.h"

namespace {

// The root list at rest, the disclaimer put away by Escape at frame 85, and
// then these lines.
rt::Session session(const std::string& lines, int end) {
  const std::string text =
      "flavour-tree-session 1\nsettings [version]\\nnumber=120\\n\n85 key 27\n" + lines + "end " +
      std::to_string(end) + "\n";
  rt::Session s;
  std::string error;
  EXPECT_TRUE(rt::parse_session(text, s, &error)) << error;
  return s;
}

std::string labels(rt::World& w) {
  std::string out;
  w.with<tree::button>([&](tree::button& b) { out += std::string(b.v_button_text) + ","; });
  return out;
}

constexpr const char* root =
    "FLORAL,FRUITY,SOUR/FERMENTED,GREEN/VEGETATIVE,OTHER,ROASTED,SPICES,NUTTY/COCOA,SWEET,";

// One finger lifts and the next lands in the same frame: the new finger's
// drag scrolls the list, and its release, after a drag, opens nothing.
TEST(Gestures, ALiftAndAPressInOneFrameAreTwoGestures) {
  const rt::Session s = session(
      "120 down 0 312 700\n"
      "121 move 0 312 690\n"
      "125 up 0 312 690\n"
      "125 down 0 312 900\n"  // the next finger, before the frame ran
      "126 move 0 312 860\n"
      "127 move 0 312 800\n"
      "128 move 0 312 760\n"
      "129 up 0 312 760\n",
      129);
  headless::Replay replay(s);
  double top_while_held = 0;
  while (replay.step())
    if (replay.frame() == 128) top_while_held = replay.platform().game().world().view().view.y;
  EXPECT_GT(top_while_held, 100) << "the second finger's drag scrolls the list";
  replay.platform().step(60);
  EXPECT_EQ(labels(replay.platform().game().world()), root) << "its release is no tap";
}

// A touch the system takes away (a browser's or the phone's own gesture)
// taps nothing: not a list button, not the wheel's tab; a drag it ends still
// springs back.
TEST(Gestures, ACancelledTouchTapsNothing) {
  struct Case {
    const char* name;
    std::string lines;
  };
  const Case cases[] = {
      {"a list button", "120 down 0 312 288\n122 cancel 0\n"},
      {"the wheel's tab", "120 down 0 24 640\n122 cancel 0\n"},
      {"within one frame", "120 down 0 312 288\n120 cancel 0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rt::Session s = session(c.lines, 122);
    headless::Replay replay(s);
    replay.run();
    replay.platform().step(60);
    rt::World& w = replay.platform().game().world();
    EXPECT_EQ(w.scene().name, "rm_main");
    EXPECT_EQ(labels(w), root);
  }
  const rt::Session drag =
      session("120 down 0 312 900\n121 move 0 312 800\n122 move 0 312 600\n123 cancel 0\n", 123);
  headless::Replay replay(drag);
  replay.run();
  rt::World& w = replay.platform().game().world();
  EXPECT_GT(w.view().view.y, 200);
  replay.platform().step(120);
  const double end = common::globals(w).height_room - w.view().view.h;  // the list's last screen
  EXPECT_NEAR(w.view().view.y, end, 1) << "springs back into range";
  EXPECT_EQ(w.first<tree::controller_camera>()->v_dragging, 0);
}

}  // namespace
