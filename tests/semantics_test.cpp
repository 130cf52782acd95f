// The screen described for screen readers and the keyboard: what each
// screen holds, in order, with what a tap on it does, and a version that
// moves only when the description does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "runtime/session.h"

namespace {

using browse::labels;

TEST(Semantics, EachScreenSaysWhatItHolds) {
  fixture::App p;
  p.step(browse::slide);
  const rt::Semantics& root = p.game().semantics();
  EXPECT_EQ(root.title, "START");
  EXPECT_EQ(labels(root, rt::Role::button),
            (std::vector<std::string>{"FLORAL", "FRUITY", "SOUR/FERMENTED", "GREEN/VEGETATIVE",
                                      "OTHER", "ROASTED", "SPICES", "NUTTY/COCOA", "SWEET",
                                      "Search flavours", "Flavour wheel"}));
  for (const rt::SemanticNode& n : root.nodes) {
    EXPECT_TRUE(n.activatable) << n.label;
    EXPECT_LT(n.x0, n.x1);
    EXPECT_LT(n.y0, n.y1);
  }
  EXPECT_EQ(root.nodes[1].leads, rt::Leads::list);
  // A tap at a node's centre does what activating it says: FRUITY opens.
  const rt::SemanticNode fruity = root.nodes[1];
  p.tap((fruity.x0 + fruity.x1) / 2, (fruity.y0 + fruity.y1) / 2);
  p.step(browse::slide);
  browse::open_path(p, {0, 0});  // BERRY, then its first attribute
  const rt::Semantics& card = p.game().semantics();
  EXPECT_EQ(card.title, "START ~ FRUITY ~ BERRY ~ BLACKBERRY");
  EXPECT_EQ(labels(card, rt::Role::heading), std::vector<std::string>{"BLACKBERRY"});
  ASSERT_EQ(labels(card, rt::Role::text).size(), 1u);
  EXPECT_GT(labels(card, rt::Role::text)[0].size(), 40u);
}

TEST(Semantics, ANoticeIsTheOnlyThingOnItsScreenAndTheVersionMovesOnlyWithChanges) {
  fixture::Launch l;
  l.notices = true;
  fixture::App p(l);
  p.step(60 + browse::slide);  // the disclaimer at rest
  const rt::Semantics& s = p.game().semantics();
  ASSERT_EQ(s.nodes.size(), 3u);
  EXPECT_EQ(s.nodes[0].role, rt::Role::dialog);
  EXPECT_EQ(s.nodes[0].label, "DISCLAIMER");
  EXPECT_TRUE(s.nodes[0].activatable);
  EXPECT_EQ(s.nodes[1].parent, 0);
  // Its link is a button of the dialog's, and activating it opens the page.
  EXPECT_EQ(s.nodes[2].label, "privacy.html");
  EXPECT_EQ(s.nodes[2].parent, 0);
  EXPECT_EQ(s.nodes[2].leads, rt::Leads::page);
  ASSERT_TRUE(p.game().activate(2));
  p.step(2);  // the press, then the release: the tap
  EXPECT_EQ(p.game().page_to_open(), "privacy.html");
  const std::uint64_t version = s.version;
  p.step(5);
  EXPECT_EQ(p.game().semantics().version, version) << "nothing changed";
  p.key(rt::key_escape);
  p.step();
  EXPECT_NE(p.game().semantics().version, version) << "it is leaving";
}

// A screen reader's activation is a tap at the node's centre through the
// real input path: it opens a list, closes a notice, is recorded, and is
// refused for what cannot be activated.
TEST(Semantics, ActivatingANodeIsATapAtItsCentre) {
  rt::Session recorded;
  rt::MemorySettings seen("[version]\nnumber=120\n");  // the disclaimer only
  fixture::Launch l;
  l.notices = true;
  l.settings = &seen;
  l.record = &recorded;
  fixture::App p(l);
  p.step(60 + browse::slide);
  ASSERT_EQ(p.game().semantics().nodes[0].role, rt::Role::dialog);
  EXPECT_FALSE(p.game().activate(1)) << "the dialog's text is no control";
  EXPECT_FALSE(p.game().activate(7)) << "no such node";
  ASSERT_TRUE(p.game().activate(0));
  p.step(2 + browse::slide + 1);
  const rt::Semantics& root = p.game().semantics();
  ASSERT_EQ(labels(root, rt::Role::button)[1], "FRUITY");
  ASSERT_TRUE(p.game().activate(1));
  p.step(2);
  p.step(2 * browse::slide);
  EXPECT_EQ(p.game().semantics().title, "START ~ FRUITY");
  // Each activation went in as a press and, a frame later, its release.
  ASSERT_EQ(recorded.events.size(), 4u);
  EXPECT_EQ(recorded.events[0].event.kind, rt::InputEvent::down);
  EXPECT_EQ(recorded.events[1].event.kind, rt::InputEvent::up);
  EXPECT_EQ(recorded.events[1].frame, recorded.events[0].frame + 1);
}

}  // namespace
