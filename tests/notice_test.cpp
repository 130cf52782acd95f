// The start-up notices through the headless platform: the release marker,
// the opening over a frozen snapshot, what closes a notice, and everything
// carrying on where it stood.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/assets.h"
#include "browse.h"
#include "common/card_text.h"
#include "common/slide.h"
#include "fixture.h"
#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "platform/headless/replay.h"
#include "runtime/font.h"
#include "runtime/session.h"
#include "tree/button.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_unavailable.h"

namespace {

using browse::slide;
using notices::disclaimer;
using notices::whats_new;
constexpr int second = 60;

// A launch with the notices, on this settings store.
struct App {
  explicit App(rt::MemorySettings& store)
      : p([&] {
          fixture::Launch l;
          l.notices = true;
          l.settings = &store;
          return l;
        }()) {}
  fixture::App p;
};

disclaimer* the_disclaimer(fixture::App& p) { return p.world().first<disclaimer>(); }
double marker(rt::MemorySettings& store) {
  return rt::Settings(&store).read_number("version", "number", -1);
}

TEST(ReleaseMarker, DecidesWhetherTheNotesComeAndIsWrittenAtOnce) {
  struct Case {
    const char* file;
    std::optional<std::string> text;
    bool notes;
  };
  const Case cases[] = {
      {"this release's marker", "[version]\nnumber=120\n", false},
      {"no file", std::nullopt, true},
      {"marker 0", "; kept\n[version]\nnumber=0\n[other]\nkey=7\n", true},
      {"an earlier release", "[version]\nnumber=110\n", true},
      {"the key in another section", "[other]\nnumber=120\n", true},
      {"not a number", "[version]\nnumber=soon\n", true},
      {"empty", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    rt::MemorySettings store;
    if (c.text) store = rt::MemorySettings(*c.text);
    App app(store);
    EXPECT_EQ(app.p.world().count<whats_new>(), c.notes ? 1 : 0);
    EXPECT_EQ(app.p.world().count<disclaimer>(), 1);
    if (!c.notes) {
      EXPECT_EQ(store.saves(), 0);
      EXPECT_EQ(store.text(), c.text);  // untouched, byte for byte
      continue;
    }
    EXPECT_EQ(marker(store), 120);
    if (c.text && c.text->find("[other]") != std::string::npos) {
      EXPECT_NE(store.text()->find("[other]\n"), std::string::npos);
    }
    if (c.text && c.text->find("; kept") != std::string::npos) {
      EXPECT_EQ(store.text()->rfind("; kept\n[version]\n", 0), 0u);
    }
    // The next launch shows only the disclaimer, even if this one ended
    // before the notes opened.
    app.p.step(10);
    app.p.game().close();
    App next(store);
    EXPECT_EQ(next.p.world().count<whats_new>(), 0);
  }
}

TEST(ReleaseMarker, ABinaryFileIsSetAsideNotLost) {
  const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  rt::MemorySettings store(binary);
  App app(store);
  EXPECT_EQ(app.p.world().count<whats_new>(), 1);
  EXPECT_EQ(marker(store), 120);
  EXPECT_EQ(store.set_aside_text(), binary);
}

// The disclaimer opens one second after launch; the notes half a second
// after it has gone; never both at once.
TEST(Notices, DisclaimerFirstThenTheNotesThirtyFramesAfterItHasGone) {
  rt::MemorySettings store;
  App app(store);
  fixture::App& p = app.p;
  disclaimer* d = the_disclaimer(p);
  const whats_new* notes = p.world().first<whats_new>();
  ASSERT_TRUE(notes);
  p.step(second - 1);
  EXPECT_EQ(d->v_textbox_state, -1);
  EXPECT_TRUE(d->hidden == false);  // cleared by every update, yet drawn off the screen
  EXPECT_EQ(d->x, 1080);
  EXPECT_EQ(p.world().count<tree::button>(), 9);
  p.step();
  EXPECT_EQ(d->v_textbox_state, 0);
  EXPECT_EQ(d->v_sin_angle, 4);                   // the opening frame's update already slides
  EXPECT_EQ(p.world().count<tree::button>(), 0);  // all set aside
  EXPECT_FALSE(notes->active());
  EXPECT_EQ(notes->timer(0), 30);  // half a second's worth left

  p.step(slide - 1);
  EXPECT_EQ(d->v_textbox_state, 1);
  EXPECT_EQ(d->x, 360);
  p.key(rt::key_escape);
  p.step(slide);
  EXPECT_EQ(d->v_textbox_state, 2);
  EXPECT_EQ(p.world().count<tree::button>(), 0);
  p.step();  // the 23rd update after the one that closed it
  EXPECT_FALSE(the_disclaimer(p));
  EXPECT_EQ(p.world().count<tree::button>(), 9);
  ASSERT_EQ(p.world().first<whats_new>(), notes);
  p.step(29);
  EXPECT_EQ(notes->v_textbox_state, -1);
  p.step();
  EXPECT_EQ(notes->v_textbox_state, 0);
  EXPECT_EQ(p.world().count<tree::button>(), 0);
  EXPECT_EQ(notes->v_textbox_header, "WHAT'S NEW");
  EXPECT_EQ(notes->v_textbox_colour, (rt::Colour{245, 195, 20}));
}

// The disclaimer at rest, or still sliding in, and what the user does.
TEST(Notices, WhatClosesTheCard) {
  struct Step {
    bool press, release, escape, back;
    double x, y;
  };
  struct Case {
    const char* what;
    int updates_open;  // 23: at rest
    std::vector<Step> steps;
    bool closes;
  };
  const double cy = 640;
  const Case cases[] = {
      {"a tap on the card",
       slide,
       {{true, false, false, false, 360, cy}, {false, true, false, false, 360, cy}},
       true},
      {"a release off the card", slide, {{false, true, false, false, 360, 60}}, false},
      {"a press off the card ending on it",
       slide,
       {{true, false, false, false, 700, 1200}, {false, true, false, false, 100, 400}},
       true},
      {"a press on the card ending off it",
       slide,
       {{true, false, false, false, 360, cy}, {false, true, false, false, 700, 1200}},
       false},
      {"a release while it slides in", 10, {{false, true, false, false, 360, cy}}, false},
      {"Escape at rest", slide, {{false, false, true, false, 0, 0}}, true},
      {"Escape while it slides in", 10, {{false, false, true, false, 0, 0}}, false},
      {"the back key", slide, {{false, false, false, true, 0, 0}}, false},
      {"a release on the card and Escape together",
       slide,
       {{false, true, true, false, 360, cy}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::MemorySettings store("[version]\nnumber=120\n");
    App app(store);
    fixture::App& p = app.p;
    disclaimer* d = the_disclaimer(p);
    p.step(second - 1 + c.updates_open);
    for (const Step& s : c.steps) {
      if (s.press) p.press(s.x, s.y);
      if (s.release) {
        if (!s.press) p.move(s.x, s.y);
        p.release(s.x, s.y);
      }
      if (s.escape) p.key(rt::key_escape);
      if (s.back) p.key(rt::key_back);
      p.step();
    }
    EXPECT_FALSE(p.game().ended());
    EXPECT_EQ(d->v_textbox_state == 2, c.closes);
    if (c.closes) {
      EXPECT_EQ(d->v_sin_angle, 90);  // leaves from the next update on
      p.key(rt::key_escape);          // Escape while it slides out changes nothing
      p.step(slide - 1);
      EXPECT_TRUE(d->live());
      p.step();
      EXPECT_FALSE(the_disclaimer(p));
    }
    EXPECT_EQ(browse::history(p).size(), 1u);  // the tree did not go back
  }
}

TEST(Notices, AChangeOfScreenFrozenMidSlideCompletesAfterwards) {
  rt::MemorySettings store("[version]\nnumber=120\n");
  App app(store);
  fixture::App& p = app.p;
  p.step(second - 14);
  browse::tap_slot(p, 1);  // FRUITY, 11 updates before the disclaimer opens
  tree::button* fruity = browse::buttons(p)[1];
  p.step(11);
  p.step();  // open
  const double frozen_at = fruity->v_sin_angle;
  EXPECT_EQ(frozen_at, 90 + 4 * 11);
  EXPECT_EQ(fruity->v_button_state, 3);
  p.step(100);
  EXPECT_EQ(fruity->v_sin_angle, frozen_at);
  p.key(rt::key_escape);
  p.step(slide + 1);
  EXPECT_FALSE(the_disclaimer(p));
  EXPECT_EQ(browse::history(p).size(), 1u);
  p.step(slide - 11);  // the rest of the 23 updates after the tap
  EXPECT_EQ(browse::history(p), (std::vector<std::string>{"START", "FRUITY"}));
  EXPECT_EQ(browse::labels(p)[0], "BERRY");
}

TEST(Notices, OpensOverTheWheelSceneToo) {
  rt::MemorySettings store("[version]\nnumber=120\n");
  App app(store);
  fixture::App& p = app.p;
  p.step(slide);
  p.tap(24, 640);
  p.step(slide);
  ASSERT_EQ(p.world().scene().name, "rm_main_classic");
  auto* wheel = p.world().first<wheel::controller_flavour_wheel_classic>();
  p.step(second - 2 * slide - 2);  // to the 60th frame
  EXPECT_EQ(the_disclaimer(p)->v_textbox_state, 0);
  EXPECT_FALSE(wheel->active());
  // Over the frozen wheel scene the back key does not end the app.
  p.key(rt::key_back);
  p.step();
  EXPECT_FALSE(p.game().ended());
}

// While open: the snapshot of the frame drawn last, dimmed, then the card;
// without the snapshot only the card.
TEST(Notices, DrawTheSnapshotDimmedUnderTheCardUntilTheTargetIsLost) {
  rt::MemorySettings store("[version]\nnumber=120\n");
  App app(store);
  fixture::App& p = app.p;
  p.step(second);
  disclaimer* d = the_disclaimer(p);
  ASSERT_GE(d->v_surface, 0);
  ASSERT_EQ(p.render_targets().count(d->v_surface), 1u);
  EXPECT_EQ(p.render_targets().at(d->v_surface).copied_frame, second - 1u);
  EXPECT_EQ(p.render_targets().at(d->v_surface).width, 720);
  EXPECT_EQ(p.render_targets().at(d->v_surface).height, 1280);
  p.step(slide);
  const auto& cmds = p.draw_list().cmds;
  ASSERT_EQ(cmds.size(), 6u);  // snapshot, dimming, shadow, card, header, body
  EXPECT_EQ(cmds[0].type, rt::CmdType::surface);
  EXPECT_EQ(cmds[0].x, 0);
  EXPECT_EQ(cmds[1].type, rt::CmdType::rect);
  EXPECT_EQ(cmds[1].x2, 720);
  EXPECT_EQ(cmds[1].y2, 1280);
  EXPECT_EQ(cmds[1].colour, rt::c_black);
  EXPECT_EQ(cmds[1].alpha, 0.75f);
  EXPECT_EQ(cmds[2].x, 364);
  EXPECT_EQ(cmds[3].colour, rt::c_white);
  EXPECT_EQ(cmds[4].colour, rt::c_black);  // black text on the white card

  p.discard_render_targets();
  p.step();
  ASSERT_EQ(p.draw_list().cmds.size(), 4u);
  EXPECT_EQ(p.draw_list().cmds[0].type, rt::CmdType::sprite);
  EXPECT_EQ(p.world().count<tree::button>(), 0);  // still frozen
  p.key(rt::key_escape);
  p.step(slide + 1);
  EXPECT_EQ(p.world().count<tree::button>(), 9);
  EXPECT_TRUE(p.render_targets().empty());
}

// A notice that opens while the list is scrolled (here mid-drag, the finger
// still down) freezes the screen where it was: the copy covers the screen,
// the dimming too, and the card sits at the screen's centre.
TEST(Notices, OpenOverAScrolledScreenWhereTheScreenIs) {
  rt::Session s;
  std::string error;
  ASSERT_TRUE(rt::parse_session(
      "flavour-tree-session 1\nsettings [version]\\nnumber=120\\n\n"
      "30 down 0 312 1000\n31 move 0 312 900\n32 move 0 312 800\n33 move 0 312 700\n"
      "34 move 0 312 620\nend 90\n",
      s, &error))
      << error;
  headless::Replay replay(s);
  replay.run();
  const rt::DrawList& list = replay.platform().draw_list();
  const double top = list.view_y;
  ASSERT_GT(top, 300) << "the list was dragged up";
  ASSERT_GE(list.cmds.size(), 4u);
  const rt::DrawCmd& copy = list.cmds[0];
  const rt::DrawCmd& dim = list.cmds[1];
  const rt::DrawCmd& card = list.cmds[3];
  EXPECT_EQ(copy.type, rt::CmdType::surface);
  EXPECT_EQ(copy.x, 0);
  EXPECT_EQ(copy.y, top);
  EXPECT_EQ(dim.type, rt::CmdType::rect);
  EXPECT_EQ(dim.y, top);
  EXPECT_EQ(dim.x2, 720);
  EXPECT_EQ(dim.y2, top + 1280);
  EXPECT_EQ(card.resource, common::spr_textbox);
  EXPECT_EQ(card.x, 360);
  EXPECT_EQ(card.y, top + 640) << "centred on the screen";
}

// The disclaimer's "privacy.html" is a link: a tap on it asks the host to
// open the policy and leaves the card up; a tap anywhere else on the card
// closes it as before, opening nothing.
TEST(Notices, TheDisclaimersPolicyAddressIsALink) {
  rt::MemorySettings store("[version]\nnumber=120\n");
  App app(store);
  fixture::App& p = app.p;
  p.step(second + slide);
  disclaimer* d = the_disclaimer(p);
  ASSERT_EQ(d->v_textbox_state, common::slide_resting);
  const rt::TextBox link =
      common::card_body_box(headless::shared_assets(), common::spr_textbox,
                            {common::font_textbox_header, common::font_textbox_body}, d->x, d->y,
                            d->v_textbox_body, "privacy.html");
  ASSERT_LT(link.x0, link.x1) << "the address sits on one line of the card";
  // The box holds the address's glyphs: the body's quads inside it spell it.
  std::string inside;
  const rt::DrawList& list = p.draw_list();
  for (const rt::DrawCmd& c : list.cmds) {
    if (c.type != rt::CmdType::glyphs || c.resource != common::font_textbox_body) continue;
    for (int i = c.first; i < c.first + c.count; ++i) {
      const rt::GlyphQuad& q = list.quads[i];
      if (link.contains((q.x0 + q.x1) / 2, (q.y0 + q.y1) / 2)) inside += '*';
    }
  }
  EXPECT_EQ(inside.size(), std::string("privacy.html").size());

  p.tap((link.x0 + link.x1) / 2, (link.y0 + link.y1) / 2);
  EXPECT_EQ(p.game().page_to_open(), "privacy.html");
  p.step();
  EXPECT_EQ(p.game().page_to_open(), "") << "asked once";
  EXPECT_EQ(d->v_textbox_state, common::slide_resting) << "the card stays";

  p.tap(d->x, link.y1 + 40);  // the card, under the link
  EXPECT_EQ(p.game().page_to_open(), "");
  EXPECT_EQ(d->v_textbox_state, common::slide_leaving);
}

// A browser opens the policy inside the user's own event, before the frame
// that runs it: what the game says is due as the input goes in is what
// that frame then asks for, link or not, and a frame asks for it once.
TEST(Notices, ThePageDueAsTheInputGoesInIsThePageTheFrameOpens) {
  enum Way { tap, tap_entering, off_link, two_fingers, reader, keyboard };
  struct Case {
    const char* what;
    Way way;
    const char* page;
  };
  const Case cases[] = {
      {"a tap on the link", tap, "privacy.html"},
      {"a tap on it while the card slides in", tap_entering, ""},
      {"pressed on the link, lifted on the card below", off_link, ""},
      {"a second finger joined", two_fingers, ""},
      {"a screen reader's activation of it", reader, "privacy.html"},
      {"Enter with the keyboard's ring on it", keyboard, "privacy.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt::MemorySettings store("[version]\nnumber=120\n");
    App app(store);
    fixture::App& p = app.p;
    p.step(c.way == tap_entering ? second + 2 : second + slide);
    disclaimer* d = the_disclaimer(p);
    const rt::TextBox link =
        common::card_body_box(headless::shared_assets(), common::spr_textbox,
                              {common::font_textbox_header, common::font_textbox_body}, d->x, d->y,
                              d->v_textbox_body, "privacy.html");
    const double lx = (link.x0 + link.x1) / 2, ly = (link.y0 + link.y1) / 2;
    p.game().semantics();
    switch (c.way) {
      case tap:
      case tap_entering:
        p.press(lx, ly);
        p.release(lx, ly);
        break;
      case off_link:
        p.press(lx, ly);
        p.move(lx, link.y1 + 40);
        p.release(lx, link.y1 + 40);
        break;
      case two_fingers:
        p.press(lx, ly);
        p.input({rt::InputEvent::down, 1, lx + 100, ly});
        p.release(lx, ly);
        break;
      case reader:
        ASSERT_TRUE(p.game().activate(2));
        break;
      case keyboard:
        for (int i = 0; i < 4 && p.game().focused() != 2; ++i) {
          p.key(rt::key_tab);
          p.step();
        }
        ASSERT_EQ(p.game().focused(), 2) << "the ring on the link";
        p.key(rt::key_enter);
        break;
    }
    EXPECT_EQ(p.game().page_due(), c.page);
    std::string opened;
    for (int frame = 0; frame < 4; ++frame) {
      p.step();
      opened += p.game().page_to_open();
    }
    EXPECT_EQ(opened, c.page);
  }
}

TEST(Notices, TheTextsFitTheCard) {
  const rt::Assets& a = headless::shared_assets();
  const rt::Font& body = a.fonts[common::font_textbox_body];
  const double card_h = a.sprites[common::spr_textbox].height;
  const double wrap = a.sprites[common::spr_textbox].width * 0.75;
  for (std::string_view text :
       {notices::disclaimer_body, notices::whats_new_body, wheel::wheel_unavailable_body}) {
    SCOPED_TRACE(text.substr(0, 20));
    // The body starts eight body sizes below the card's top edge.
    EXPECT_LE(8 * body.size + rt::text_height(body, text, wrap), card_h - body.size) << text;
    EXPECT_LE(rt::text_width(body, text, wrap), wrap);
  }
  EXPECT_EQ(notices::disclaimer_body.find('#'), std::string_view::npos);
  EXPECT_NEAR(static_cast<double>(notices::disclaimer_body.size()), 360, 40);
}

}  // namespace
