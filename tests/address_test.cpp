// Every screen's address: what a link names, what the app opens at, and the
// address the app gives its host as the screen changes.
#include "app/address.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "browse.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "runtime/session.h"
#include "search/button_search.h"
#include "search/search_screen.h"
#include "tree/node_path.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"

namespace {

using app::Place;
using browse::history;
using browse::slide;
using Strings = std::vector<std::string>;

// A place in the lists by node id. The root goes as -1, not by its own id, and must equal a
// default Place, as both read back from an empty address.
Place tree_at(int id) { return {Place::Kind::tree, id, {}}; }

// Walks the whole lexicon: no two nodes may share an address, place_at must undo address_of, and
// an address may hold only characters that need no escaping in a link.
TEST(Address, EveryNodeHasOneReadablePathThatOpensIt) {
  std::set<std::string> seen;
  for (const lexicon::Node& n : lexicon::nodes) {
    const Place p = tree_at(n.id == lexicon::root_id ? -1 : n.id);
    const std::string a = app::address_of(p);
    EXPECT_TRUE(seen.insert(a).second) << a << " twice";
    EXPECT_EQ(app::place_at(a), p) << a;
    for (char c : a)
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '/') << a;
  }
  // A slash or space inside a label becomes a hyphen, so a slash in an address only parts levels:
  // ALCOHOL/FERMENTED under SOUR/FERMENTED gives two parts, not four.
  const struct {
    const char* label;
    const char* address;
  } named[] = {
      {"BLACKBERRY", "/fruity/berry/blackberry"},
      {"ALCOHOL/FERMENTED", "/sour-fermented/alcohol-fermented"},
      {"MEATY BROTHY", "/other/papery-musty/meaty-brothy"},
      {"JASMINE", "/floral/floral/jasmine"},
      {"HAY-LIKE", "/green-vegetative/green-vegetative/hay-like"},
  };
  for (const auto& c : named) {
    const lexicon::Node* n = nullptr;
    for (const lexicon::Node& m : lexicon::nodes)
      if (m.label == c.label) n = &m;
    ASSERT_TRUE(n) << c.label;
    EXPECT_EQ(app::address_of(tree_at(n->id)), c.address);
  }
  EXPECT_EQ(app::address_of(tree_at(-1)), "") << "the root";
}

TEST(Address, WhatEachAddressNames) {
  const int blackberry = tree::node_at_path("fruity/berry/blackberry")->id;
  const int berry = tree::node_at_path("fruity/berry")->id;
  // Reading is looser than writing: the leading # and slash may be missing, capitals and doubled
  // or trailing slashes pass, and %2F parts levels. A path that fails part way gives the default
  // Place, not the deepest level found: fruity/nowhere is not FRUITY.
  const struct {
    const char* address;
    Place place;
  } cases[] = {
      {"#/fruity/berry/blackberry", tree_at(blackberry)},
      {"/fruity/berry/blackberry", tree_at(blackberry)},
      {"fruity/berry/blackberry", tree_at(blackberry)},  // the desktop's --open
      {"#/FRUITY/Berry/", tree_at(berry)},
      {"#/fruity//berry", tree_at(berry)},
      {"#/fruity%2Fberry", tree_at(berry)},
      {"#/wheel", {Place::Kind::wheel, -1, {}}},
      {"#/search?q=lemon", {Place::Kind::search, -1, "lemon"}},
      {"#/search?q=lemon+zest", {Place::Kind::search, -1, "lemon zest"}},
      {"#/search?x=1&q=caf%C3%A9", {Place::Kind::search, -1, "caf\xC3\xA9"}},
      {"#/search", {Place::Kind::search, -1, ""}},
      // Nothing there, or not well formed: the root, and nothing said.
      {"", {}},
      {"#", {}},
      {"#/", {}},
      {"#/nowhere", {}},
      {"#/fruity/nowhere", {}},
      {"#/fruity/berry/blackberry/seeds", {}},  // a card has nothing below it
      {"#/fruity%zz", {}},
      {"#/fruity%2", {}},
      {"#/search?q=%FF%FE", {}},  // not UTF-8
      {"#/search?q=a%00b", {}},
      {"#/wheel/spin", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(app::place_at(c.address), c.place) << c.address;
  EXPECT_EQ(app::place_at("#/" + std::string(5000, 'a')), Place{});
  // The search's text in the one form that reads back.
  const Place cafe{Place::Kind::search, -1, "caf\xC3\xA9 & co"};
  // The space is written %20 although + reads as one too, and the & must be %26, since a bare &
  // would end the value of q.
  EXPECT_EQ(app::address_of(cafe), "/search?q=caf%C3%A9%20%26%20co");
  EXPECT_EQ(app::place_at(app::address_of(cafe)), cafe);
}

// Notices are off unless asked for, so the frames a test steps show the linked screen with nothing
// over it.
fixture::App opened_at(const std::string& address, bool notices = false) {
  fixture::Launch l;
  l.open = address;
  l.notices = notices;
  return fixture::App(l);
}

// The headers of the cards now in the world. The list is empty when none is open, so comparing it
// with one name also rules out a second card.
std::vector<std::string> card(fixture::App& p) {
  std::vector<std::string> out;
  p.world().with<tree::textbox>([&](tree::textbox& t) { out.emplace_back(t.v_textbox_header); });
  return out;
}

TEST(Address, ALinkOpensItsScreenWithTheBreadcrumbBrowsingThereGives) {
  fixture::App p = opened_at("#/fruity/berry/blackberry");
  p.step(slide);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY", "BERRY", "BLACKBERRY"}));
  EXPECT_EQ(card(p), Strings{"BLACKBERRY"});
  EXPECT_EQ(p.game().address(), "/fruity/berry/blackberry");
  p.step(slide);
  p.key(rt::key_back);  // climbs as from a card browsed to
  p.step(3 * slide);
  EXPECT_EQ(history(p), (Strings{"START", "FRUITY", "BERRY"}));
  EXPECT_EQ(p.game().address(), "/fruity/berry");

  fixture::App wheel = opened_at("/wheel");
  wheel.step(slide);
  EXPECT_TRUE(wheel.world().first<wheel::controller_flavour_wheel_classic>());
  EXPECT_EQ(wheel.game().address(), "/wheel");

  fixture::App search = opened_at("/search?q=lemon");
  search.step(2 * slide);
  const search::search_screen* s = search.world().first<search::search_screen>();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->query(), "lemon");
  // result() reads its array whatever the count is, so the count is asserted before the first
  // result's node is followed.
  ASSERT_GT(s->result_count(), 0u);
  EXPECT_EQ(s->result(0).node->label, "LEMON");
  EXPECT_EQ(search.game().address(), "/search?q=lemon");

  fixture::App nowhere = opened_at("#/fruity/nowhere");
  nowhere.step(slide);
  // A path that fails part way opens the root with its nine buttons, and the app then gives the
  // root's empty address, not the link's text.
  EXPECT_EQ(history(nowhere), Strings{"START"});
  EXPECT_EQ(browse::labels(nowhere).size(), 9u);
  EXPECT_EQ(nowhere.game().address(), "");
}

// The start-up notices come as they always do, over the screen linked to.
TEST(Address, TheNoticesOpenOverALinkedScreenAsUsual) {
  fixture::App p = opened_at("#/fruity/berry/blackberry", true);
  // The disclaimer opens only after sixty frames; the rest let it slide in.
  p.step(60 + slide);
  const rt::Semantics& s = p.game().semantics();
  ASSERT_FALSE(s.nodes.empty());
  EXPECT_EQ(s.nodes[0].label, "DISCLAIMER");
  p.key(rt::key_escape);
  p.step(slide + 1);
  EXPECT_EQ(card(p), Strings{"BLACKBERRY"});
}

TEST(Address, TheAddressFollowsTheScreen) {
  fixture::App p;
  const auto at = [&] { return std::string(p.game().address()); };
  p.step(slide);
  EXPECT_EQ(at(), "");
  browse::tap_slot(p, 1);  // FRUITY
  // Stops two frames short of a full slide, while the old list is still the screen; the slide + 2
  // frames below make it two whole slides.
  p.step(slide - 2);
  EXPECT_EQ(at(), "") << "until the screen changes, at the bottom of the dip";
  p.step(slide + 2);
  EXPECT_EQ(at(), "/fruity");
  p.tap(692, search::tab_y);  // the search, over FRUITY's list
  p.step(slide);
  // The codes are ints because 0xE9 does not fit a signed char. It is one code point, an accented
  // e, and appears in the address as its two UTF-8 bytes, %C3%A9.
  for (const int c : std::initializer_list<int>{'c', 'a', 'f', 0xE9})
    p.input({rt::InputEvent::text, 0, 0, 0, c});
  p.step();
  EXPECT_EQ(at(), "/search?q=caf%C3%A9");
  p.key(rt::key_escape);
  p.step(2 * slide);
  EXPECT_EQ(at(), "/fruity");
  p.tap(24, p.globals().H / 2);  // the wheel
  p.step(3 * slide);
  EXPECT_EQ(at(), "/wheel");
  p.tap(696, p.globals().H / 2);  // back to the lists
  p.step(3 * slide);
  // Coming back from the wheel starts the breadcrumb with Home where a launch has START; both
  // stand for the root, so the address is empty again.
  EXPECT_EQ(history(p), Strings{"Home"});
  EXPECT_EQ(at(), "");
}

// A recording keeps the address the app opened at, in its one form, and
// replays there.
TEST(Address, ASessionRecordsTheAddressOpenedAt) {
  rt::Session recorded;
  fixture::Launch l;
  l.open = "#/FRUITY/berry";
  l.record = &recorded;
  {
    fixture::App p(l);
    p.step(2 * slide);
  }
  EXPECT_EQ(recorded.open, "/fruity/berry");
  const std::string text = rt::format_session(recorded);
  EXPECT_NE(text.find("\nopen /fruity/berry\n"), std::string::npos) << text;
  rt::Session back;
  std::string why;
  ASSERT_TRUE(rt::parse_session(text, back, &why)) << why;
  EXPECT_EQ(back.open, "/fruity/berry");
  EXPECT_EQ(app::launch_of(back, nullptr).open, "/fruity/berry");
  // One line without an address and one with two; checking why shows that the open line, not the
  // rest of this tiny session, was refused.
  for (const char* bad : {"open\n", "open /a /b\n"}) {
    EXPECT_FALSE(
        rt::parse_session(std::string("flavour-tree-session 1\n") + bad + "end 1\n", back, &why));
    EXPECT_NE(why.find("'open ADDRESS' takes one address"), std::string::npos) << why;
  }
}

}  // namespace
