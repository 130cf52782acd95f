// The app by keyboard alone: the focus ring, Tab and the arrows, Enter and
// Space, the wheel's keys, a screen reader's focus, and sessions of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "platform/headless/replay.h"
#include "runtime/draw_hash.h"
#include "runtime/session.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace {

constexpr int settle = 3 * browse::slide;  // a screen's change comes to rest

std::string focused(fixture::App& p) {
  const rt::Semantics& s = p.game().semantics();
  const int i = p.game().focused();
  return i < 0 ? "" : std::string(s.nodes[static_cast<std::size_t>(i)].label);
}

void press(fixture::App& p, int code, int frames = 1) {
  p.key(code);
  p.step(frames);
}

// The rectangles of one colour that the frame drew after everything else.
int ring_rects(const rt::DrawList& d, rt::Colour c) {
  int n = 0;
  for (const rt::DrawCmd& cmd : d.cmds)
    if (cmd.type == rt::CmdType::rect && cmd.colour == c) ++n;
  return n;
}

// From the notices to BLACKBERRY's card, back to the root, into the wheel
// and its keys, back to the lists, and out of the app: keys only.
TEST(Keyboard, TheWholeAppByKeysAlone) {
  fixture::Launch l;
  l.notices = true;
  rt::Session recorded;
  l.record = &recorded;
  fixture::App p(l);
  p.step(60 + browse::slide);
  ASSERT_EQ(p.game().semantics().nodes[0].role, rt::Role::dialog);
  press(p, rt::key_tab);
  EXPECT_EQ(p.game().semantics().title, "DISCLAIMER");
  EXPECT_EQ(focused(p), "DISCLAIMER") << "the notice is all there is to focus";
  press(p, rt::key_enter, settle);
  while (!p.game().semantics().nodes.empty() &&
         p.game().semantics().nodes[0].role == rt::Role::dialog && p.frames_run() < 2000)
    press(p, rt::key_space, settle);  // what's new, when it shows
  EXPECT_EQ(p.game().semantics().title, "START");
  EXPECT_EQ(focused(p), "FLORAL") << "the focus comes to the list's first button";

  press(p, rt::key_down);
  EXPECT_EQ(focused(p), "FRUITY");
  press(p, rt::key_enter, settle);
  EXPECT_EQ(p.game().semantics().title, "START ~ FRUITY");
  EXPECT_EQ(focused(p), "BERRY");
  press(p, rt::key_space, settle);
  press(p, rt::key_enter, settle);
  EXPECT_EQ(p.game().semantics().title, "START ~ FRUITY ~ BERRY ~ BLACKBERRY");
  for (int i = 0; i < 3; ++i) press(p, rt::key_back, settle);
  EXPECT_EQ(p.game().semantics().title, "START");
  EXPECT_EQ(focused(p), "FRUITY") << "back where the lists were left";

  press(p, rt::key_tab_back);
  press(p, rt::key_tab_back);
  EXPECT_EQ(focused(p), "Flavour wheel") << "Shift+Tab goes round from the first to the last";
  press(p, rt::key_enter, 2 * settle);
  auto* wheel = p.world().first<wheel::controller_flavour_wheel_classic>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(p.game().semantics().title, "Flavour wheel");
  EXPECT_EQ(focused(p), "Flavour wheel: the whole lexicon on one disc");
  const double share = 360.0 / 85;
  press(p, rt::key_down, 120);
  EXPECT_NEAR(wheel->v_angle, -share, 1e-9);
  EXPECT_NEAR(wheel->v_anglecurrent, -share, 1e-3) << "it eased there";
  press(p, rt::key_up);
  press(p, rt::key_up);
  EXPECT_NEAR(wheel->v_angle, share, 1e-9);
  EXPECT_EQ(focused(p), "Flavour wheel: the whole lexicon on one disc") << "arrows turn, not move";
  press(p, rt::key_home, 120);
  EXPECT_EQ(wheel->v_angle, 0);
  press(p, rt::key_tab);
  EXPECT_EQ(focused(p), "Search flavours");
  press(p, rt::key_tab);
  EXPECT_EQ(focused(p), "Back to the lists");
  press(p, rt::key_enter, 2 * settle);
  EXPECT_EQ(p.game().semantics().title, "Home");
  press(p, rt::key_back, 4);
  EXPECT_TRUE(p.game().ended()) << "back at the top ends the app";

  // Nothing the keyboard did went in as pointer input: only keys are recorded.
  for (const rt::TimedEvent& t : recorded.events) EXPECT_EQ(t.event.kind, rt::InputEvent::key);
}

// Every definition is in reach of the keys: for each attribute, down the
// arrows and in with Enter at each level, then its card is the screen, and
// Backspace climbs back to the root.
TEST(Keyboard, EveryDefinitionByKeys) {
  fixture::App p;
  p.step(browse::slide);
  press(p, rt::key_tab);  // the ring, on FLORAL
  int cards = 0;
  for (const lexicon::Node& leaf : lexicon::nodes) {
    if (leaf.kind != lexicon::NodeKind::leaf) continue;
    std::vector<int> slots;  // the child index at each level, from the root down
    for (const lexicon::Node* n = &leaf; n->parent >= 0;) {
      const lexicon::Node* up = lexicon::find_node(n->parent);
      int i = 0;
      while (up->children[static_cast<std::size_t>(i)] != n->id) ++i;
      slots.insert(slots.begin(), i);
      n = up;
    }
    for (int slot : slots) {
      // A new list puts the focus on its first entry; back on the root it is
      // where it was, and Up walks it to the top.
      for (int n = 0; n < 40 && focused(p) != p.game().semantics().nodes[0].label; ++n)
        press(p, rt::key_up);
      for (int i = 0; i < slot; ++i) press(p, rt::key_down);
      press(p, rt::key_enter, settle);
    }
    const rt::Semantics& card = p.game().semantics();
    ASSERT_EQ(browse::labels(card, rt::Role::heading),
              std::vector<std::string>{std::string(leaf.label)})
        << card.title;
    ++cards;
    for (std::size_t i = 0; i < slots.size(); ++i) press(p, rt::key_back, settle);
    ASSERT_EQ(p.game().semantics().title, "START");
  }
  EXPECT_EQ(cards, 85);
}

// The ring shows from the first key, round the focused button and on top of
// it, in dark and light bands; the next press of the pointer hides it.
TEST(Keyboard, TheRingShowsAfterAKeyAndHidesAtThePointer) {
  fixture::App p;
  p.step(browse::slide);
  EXPECT_EQ(ring_rects(p.draw_list(), rt::c_white), 0);
  EXPECT_EQ(p.game().focused(), -1);
  const std::uint64_t before = rt::hash_draw_list(0, p.draw_list());
  press(p, rt::key_tab);
  ASSERT_TRUE(p.game().focus_shown());
  const rt::DrawList& d = p.draw_list();
  ASSERT_GE(d.cmds.size(), 12u);
  const rt::SemanticNode floral = p.game().semantics().nodes[0];
  // The last twelve commands are the ring: four sides of three bands.
  const rt::DrawCmd& outer_top = d.cmds[d.cmds.size() - 12];
  EXPECT_EQ(outer_top.colour, rt::c_black);
  EXPECT_EQ(d.cmds[d.cmds.size() - 8].colour, rt::c_white);
  EXPECT_FLOAT_EQ(outer_top.y, static_cast<float>(floral.y0));
  EXPECT_FLOAT_EQ(outer_top.y2, static_cast<float>(floral.y0 + app::ring_band));
  EXPECT_NE(rt::hash_draw_list(0, d), before);

  p.tap(700, 600);  // on a button's empty end: the press hides the ring
  EXPECT_FALSE(p.game().focus_shown());
  EXPECT_EQ(ring_rects(p.draw_list(), rt::c_white), 0);
}

// Focus moves by the keys in the description's order and wraps; the first
// key shows the focus without acting; a screen reader's focus event moves it.
TEST(Keyboard, FocusMovesInOrderAndFollowsTheScreenReader) {
  struct Case {
    std::vector<int> keys;
    std::string expect;
  };
  const std::vector<Case> cases = {
      {{rt::key_tab}, "FLORAL"},
      {{rt::key_right, rt::key_right}, "FRUITY"},
      {{rt::key_up}, "Flavour wheel"},
      {{rt::key_tab, rt::key_tab_back}, "Flavour wheel"},
      {{rt::key_tab_back, rt::key_tab}, "FLORAL"},
      {{rt::key_enter}, "FLORAL"},  // the first key shows the focus, and acts on nothing
  };
  for (const Case& c : cases) {
    fixture::App p;
    p.step(browse::slide);
    for (int k : c.keys) press(p, k);
    EXPECT_EQ(focused(p), c.expect) << c.expect;
    p.step(settle);
    EXPECT_EQ(p.game().semantics().title, "START") << "moving the focus acts on nothing";
  }

  fixture::App p;
  p.step(browse::slide);
  p.game().semantics();
  p.input({rt::InputEvent::focus, 0, 0, 0, 4});
  p.step();
  EXPECT_EQ(focused(p), "OTHER");
  EXPECT_TRUE(p.game().focus_shown());
  press(p, rt::key_enter, settle);
  EXPECT_EQ(p.game().semantics().title, "START ~ OTHER");
}

// A keyboard session replays to the same frames: the taps the keys made are
// made again from the recorded keys, the screen reader's focus from its event.
TEST(Keyboard, AKeyboardSessionReplaysFrameForFrame) {
  rt::Session recorded;
  fixture::Launch l;
  l.notices = true;
  l.record = &recorded;
  fixture::App live(l);
  std::uint64_t live_hash = rt::draw_hash_start;
  const auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      live.step();
      live_hash = rt::hash_draw_list(live_hash, live.draw_list());
    }
  };
  run(60 + browse::slide);
  for (int k : {rt::key_tab, rt::key_enter, rt::key_enter, rt::key_down, rt::key_enter}) {
    live.key(k);
    run(settle);
  }
  live.game().semantics();
  live.input({rt::InputEvent::focus, 0, 0, 0, 2});
  run(1);
  live.key(rt::key_space);
  run(settle);
  ASSERT_NE(live.game().semantics().title, "START") << "the walk went somewhere";

  headless::Replay replay(recorded);
  replay.run();
  EXPECT_EQ(replay.frame(), live.frames_run());
  EXPECT_EQ(rt::hash_text(replay.hash()), rt::hash_text(live_hash));
}

}  // namespace
