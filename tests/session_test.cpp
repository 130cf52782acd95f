// Recorded sessions: the text format, recording and replaying through the
// app's door, and the stored determinism checks, walks through the app whose
// draw lists must hash to the values stored beside them.
#include "runtime/session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "common/globals.h"
#include "common/slide.h"
#include "fixture.h"
#include "platform/desktop_art/desktop_art.h"
#include "platform/files/session_file.h"
#include "platform/headless/replay.h"
#include "runtime/draw_hash.h"
#include "runtime/math.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_zoom.h"

namespace {

const std::string sessions = std::string(FT_SOURCE_DIR) + "/tests/sessions/";

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(SessionFormat, ReadsWhatItWritesWithEveryKindOfLine) {
  const std::string text =
      "# a comment, then blank lines\n\n"
      "flavour-tree-session 1\n"
      "display 1170 2532.5\n"
      "seed 18446744073709551615\n"
      "reduced-motion\n"
      "settings [version]\\nnumber=120\\n\\\\end\n"
      "3 down 0 312.25 -40\n"
      "3 move 0 1e3 0.5\n"
      "4 up 2 0 0\n"
      "4 mark pressed\n"
      "9 cancel 0\n"
      "9 key 27\n"
      "10 lost\n"
      "11 focus 4095\n"
      "12 zoom 300.5 640 1250\n"
      "12 text 233\n"
      "12 text-clear\n"
      "end 12\n";
  rt::Session s;
  std::string error;
  ASSERT_TRUE(rt::parse_session(text, s, &error)) << error;
  EXPECT_EQ(s.display_w, 1170);
  EXPECT_EQ(s.display_h, 2532.5);
  EXPECT_EQ(s.seed, 18446744073709551615ull);
  EXPECT_TRUE(s.reduced_motion);
  EXPECT_EQ(s.settings, "[version]\nnumber=120\n\\end");
  ASSERT_EQ(s.events.size(), 10u);
  EXPECT_EQ(s.events[0].frame, 3u);
  EXPECT_EQ(s.events[0].event.kind, rt::InputEvent::down);
  EXPECT_EQ(s.events[0].event.x, 312.25);
  EXPECT_EQ(s.events[1].event.x, 1000);
  EXPECT_EQ(s.events[2].event.device, 2);
  EXPECT_EQ(s.events[3].event.kind, rt::InputEvent::cancel);
  EXPECT_EQ(s.events[4].event.code, 27);
  EXPECT_EQ(s.events[5].event.kind, rt::InputEvent::lost);
  EXPECT_EQ(s.events[6].event.kind, rt::InputEvent::focus);
  EXPECT_EQ(s.events[6].event.code, 4095);
  EXPECT_EQ(s.events[7].event.kind, rt::InputEvent::zoom);
  EXPECT_EQ(s.events[7].event.x, 300.5);
  EXPECT_EQ(s.events[7].event.code, 1250);
  EXPECT_EQ(s.events[8].event.kind, rt::InputEvent::text);
  EXPECT_EQ(s.events[8].event.code, 233);
  EXPECT_EQ(s.events[9].event.kind, rt::InputEvent::text_clear);
  ASSERT_EQ(s.marks.size(), 1u);
  EXPECT_EQ(s.marks[0].name, "pressed");
  EXPECT_EQ(s.end, 12u);

  // Written out and read back, it is the same session, and the same text.
  const std::string written = rt::format_session(s);
  rt::Session again;
  ASSERT_TRUE(rt::parse_session(written, again, &error)) << error << "\n" << written;
  EXPECT_EQ(rt::format_session(again), written);
  EXPECT_EQ(again.settings, s.settings);
  EXPECT_TRUE(again.reduced_motion);
  EXPECT_EQ(again.events.size(), s.events.size());
  EXPECT_EQ(again.events[1].event.y, 0.5);
}

// Editors on some systems begin a saved file with a UTF-8 byte-order mark:
// the file reads as the same session without it.
TEST(SessionFormat, ReadsAFileThatBeginsWithAByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string body = "display 1080 1920\n40 down 0 5e-324 288\n41 up 0 312 288\nend 60\n";
  rt::Session plain;
  std::string error;
  ASSERT_TRUE(rt::parse_session("flavour-tree-session 1\n" + body, plain, &error)) << error;
  EXPECT_EQ(plain.events[0].event.x, 5e-324) << "the smallest double is no underflow";
  for (const std::string& text :
       {bom + "flavour-tree-session 1\n" + body,
        bom + "# saved by a Windows editor\r\nflavour-tree-session 1\r\n" + body,
        bom + "\nflavour-tree-session 1\n" + body}) {
    rt::Session s;
    ASSERT_TRUE(rt::parse_session(text, s, &error)) << error << "\n" << text;
    EXPECT_EQ(rt::format_session(s), rt::format_session(plain));
  }
}

TEST(SessionFormat, RefusesBadFilesSayingWhichLineAndWhy) {
  const std::string head = "flavour-tree-session 1\n";
  struct Case {
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"", "line 1: empty"},
      {"# only a comment\n", "no 'flavour-tree-session 1' line"},
      {"flavour-tree-session 2\nend 1\n", "line 1: '2' is a version"},
      {"display 1080 1920\n", "line 1: not a session"},
      {head + "display 100 1920\nend 1\n", "line 2: 'display WIDTH HEIGHT'"},
      {head + "display 1080 nan\nend 1\n", "line 2: 'display"},
      {head + "seed -1\nend 1\n", "line 2: 'seed N'"},
      {head + "seed 18446744073709551616\nend 1\n", "line 2: 'seed N'"},
      {head + "settings a\\tb\nend 1\n", "line 2: the settings text may escape only"},
      {head + "0 down 0 1 1\nend 1\n", "line 2: '0' is neither a header"},
      {head + "tap 0 1 1\nend 1\n", "line 2: 'tap' is neither"},
      {head + "5 tap 0 1 1\nend 5\n", "line 2: 'tap' is not an event"},
      {head + "5 down 0 1\nend 5\n", "line 2: 'FRAME down|move|up DEVICE X Y'"},
      {head + "5 down 16 1 1\nend 5\n", "line 2: 'FRAME down|move|up"},
      {head + "5 down 0 0x10 1\nend 5\n", "line 2: a position"},
      {head + "5 move 0 inf 1\nend 5\n", "line 2: a position"},
      {head + "5 up 0 2e6 1\nend 5\n", "line 2: a position"},
      {head + "5 up 0 1e309 1\nend 5\n", "line 2: a position"},
      // Nearer 0 than any double: said so, not taken for out of range.
      {head + "5 down 0 1e-400 1\nend 5\n", "line 2: '1e-400' is nearer 0 than a number"},
      {head + "5 move 0 1 -2.5e-999999\nend 5\n", "line 2: '-2.5e-999999' is nearer 0"},
      {head + "5 zoom 0.1e-330 1 1000\nend 5\n", "line 2: '0.1e-330' is nearer 0"},
      {head + "display 1e-400 1920\nend 1\n", "line 2: '1e-400' is nearer 0"},
      // A byte-order mark begins the file only: anywhere else it is a stray word.
      {head + "\xEF\xBB\xBF"
              "end 5\n",
       "line 2: '\xEF\xBB\xBF"
       "end' is neither a header"},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" + head + "end 5\n", "line 1: not a session"},
      {head + "5 cancel\nend 5\n", "line 2: 'FRAME cancel DEVICE'"},
      {head + "5 key 300\nend 5\n", "line 2: 'FRAME key CODE'"},
      {head + "5 lost 1\nend 5\n", "line 2: 'FRAME lost' takes nothing more"},
      {head + "5 focus 4096\nend 5\n", "line 2: 'FRAME focus NODE'"},
      {head + "5 zoom 1 1 99\nend 5\n", "line 2: 'FRAME zoom X Y FACTOR'"},
      {head + "5 text 10\nend 5\n", "line 2: 'FRAME text CHARACTER'"},
      {head + "5 text 55296\nend 5\n", "line 2: 'FRAME text CHARACTER'"},
      {head + "5 text-clear 1\nend 5\n", "line 2: 'FRAME text-clear' takes nothing more"},
      {head + "5 zoom 1 1 10001\nend 5\n", "line 2: 'FRAME zoom X Y FACTOR'"},
      {head + "5 zoom 1 1\nend 5\n", "line 2: 'FRAME zoom X Y FACTOR'"},
      {head + "5 zoom nan 1 1000\nend 5\n", "line 2: 'FRAME zoom X Y FACTOR'"},
      {head + "5 mark two words\nend 5\n", "line 2: 'FRAME mark NAME'"},
      {head + "5 mark ../../etc/x\nend 5\n", "line 2: 'FRAME mark NAME' takes one name of"},
      {head + "5\nend 5\n", "line 2: a frame number with no event"},
      {head + "6 key 8\n5 key 8\nend 6\n", "line 3: frames must not go down"},
      {head + "6 key 8\nend 5\n", "line 3: the session ends before its last event"},
      {head + "6 key 8\n", "line 2: no 'end FRAME' line"},
      {head + "end 5184001\n", "line 2: 'end FRAME'"},
      {head + "end 5\n6 key 8\n", "line 3: nothing may follow"},
      {std::string(rt::session_size_limit + 1, '#'), "larger than 16 MiB"},
  };
  for (const Case& c : cases) {
    rt::Session s;
    std::string error;
    EXPECT_FALSE(rt::parse_session(c.text, s, &error)) << c.text.substr(0, 80);
    EXPECT_NE(error.find(c.error), std::string::npos)
        << "for " << c.text.substr(0, 80) << "\nsaid: " << error;
  }
}

// What a live run draws, recorded, is what its replay draws: frame by frame
// the same lists. Host input is dropped while the replay runs and counts
// again once it has run out.
// Typing, zooming and a second finger are recorded as given, and what the
// app drops (a character that cannot be typed, a zoom beyond its range) is
// not kept, so the recording always reads back.
TEST(SessionReplay, RecordsTypingZoomAndASecondFingerAndReadsThemBack) {
  rt::Session recorded;
  fixture::Launch launch;
  launch.record = &recorded;
  fixture::App live(launch);
  live.step(30);
  for (const rt::InputEvent& e :
       std::initializer_list<rt::InputEvent>{{rt::InputEvent::text, 0, 0, 0, 0xE9},
                                             {rt::InputEvent::text, 0, 0, 0, 0xD800},
                                             {rt::InputEvent::text_clear},
                                             {rt::InputEvent::zoom, 0, 10, 20, 1250},
                                             {rt::InputEvent::zoom, 0, 10, 20, 20000},
                                             {rt::InputEvent::down, 1, 5, 6}})
    live.input(e);
  live.step(2);
  ASSERT_EQ(recorded.events.size(), 4u);
  rt::Session read;
  std::string error;
  ASSERT_TRUE(rt::parse_session(rt::format_session(recorded), read, &error)) << error;
  EXPECT_EQ(rt::format_session(read), rt::format_session(recorded));
  EXPECT_EQ(read.events[0].event.code, 0xE9);
  EXPECT_EQ(read.events[3].event.device, 1);
}

TEST(SessionReplay, RecordedRunReplaysToTheSameFrames) {
  rt::Session recorded;
  fixture::Launch launch;
  launch.notices = true;
  launch.record = &recorded;
  fixture::App live(launch);
  std::uint64_t live_hash = rt::draw_hash_start;
  const auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      live.step();
      live_hash = rt::hash_draw_list(live_hash, live.draw_list());
    }
  };
  run(30);
  live.press(312, 288);
  run(1);
  live.move(312, 200);
  live.release(312, 200);
  live.key(rt::key_escape);
  run(70);
  live.discard_render_targets();  // while the disclaimer shows its copy of the screen
  run(30);
  EXPECT_EQ(recorded.end, 131u);
  ASSERT_EQ(recorded.events.size(), 5u);
  EXPECT_EQ(recorded.events[4].event.kind, rt::InputEvent::lost);
  EXPECT_EQ(recorded.events[0].frame, 31u);
  EXPECT_EQ(recorded.events[3].frame, 32u);
  ASSERT_FALSE(recorded.settings) << "a first launch has nothing stored";

  rt::Session read;
  std::string error;
  ASSERT_TRUE(rt::parse_session(rt::format_session(recorded), read, &error)) << error;
  headless::Replay replay(read);
  replay.platform().press(360, 640);  // dropped: the session's input stands in for it
  replay.run();
  EXPECT_EQ(replay.frame(), 131u);
  EXPECT_EQ(rt::hash_text(replay.hash()), rt::hash_text(live_hash));
  EXPECT_FALSE(replay.platform().game().replaying());

  // Live again: a key from the host now reaches the app, and puts away the
  // disclaimer that opened at frame 60.
  auto* disclaimer = replay.platform().game().world().first<notices::disclaimer>();
  ASSERT_NE(disclaimer, nullptr);
  EXPECT_EQ(disclaimer->v_textbox_state, common::slide_resting);
  replay.platform().key(rt::key_escape);
  replay.platform().step();
  EXPECT_EQ(disclaimer->v_textbox_state, common::slide_leaving);
}

// The stored sessions, each a walk through part of the app, and what it shows
// at the marks it checks.
using MarkCheck = std::function<void(app::Game&)>;
struct StoredSession {
  std::string name;  // tests/sessions/NAME.session, its hash in NAME.hash
  std::vector<std::pair<std::string, MarkCheck>> checks;
};

// The screen by its description's title, with the keyboard's ring on `focus`
// ("" for no ring).
MarkCheck shows(std::string title, std::string focus = "") {
  return [=](app::Game& g) {
    const rt::Semantics& s = g.semantics();
    EXPECT_EQ(s.title, title);
    const int i = g.focused();
    EXPECT_EQ(g.focus_shown() && i >= 0 ? std::string(s.nodes[static_cast<std::size_t>(i)].label)
                                        : std::string(),
              focus);
  };
}

MarkCheck card(std::string header) {
  return [=](app::Game& g) {
    ASSERT_EQ(g.world().count<tree::textbox>(), 1);
    EXPECT_EQ(g.world().first<tree::textbox>()->v_textbox_header, header);
  };
}

MarkCheck wheel_zoomed(double zoom) {
  return [=](app::Game& g) {
    auto* wheel = g.world().first<wheel::controller_flavour_wheel_classic>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_NEAR(wheel->zoom.zoom(), zoom, 1e-6);
  };
}

const std::vector<StoredSession>& stored_sessions() {
  static const std::vector<StoredSession> all = {
      {"tour",
       {{"card", [](app::Game& g) { EXPECT_EQ(g.world().count<tree::textbox>(), 1); }},
        {"wheel",
         [](app::Game& g) {
           auto* wheel = g.world().first<wheel::controller_flavour_wheel_classic>();
           ASSERT_NE(wheel, nullptr);
           EXPECT_LT(wheel->v_anglecurrent, -20) << "the flick turns the wheel";
         }},
        {"tree", [](app::Game& g) { EXPECT_EQ(g.world().scene().name, "rm_main"); }}}},
      {"search_and_wheel",
       {{"tab_fruity", shows("START", "FRUITY")},
        {"enter_fruity", shows("START ~ FRUITY", "BERRY")},
        {"tab_prune", shows("START ~ FRUITY ~ DRIED FRUIT", "PRUNE")},
        {"card_by_keys", card("PRUNE")},
        {"search_typed",
         [](app::Game& g) {
           EXPECT_TRUE(g.search_open());
           EXPECT_EQ(g.search_query(), "lem");
         }},
        {"search_opened",
         [](app::Game& g) {
           EXPECT_FALSE(g.search_open());
           shows("START ~ FRUITY ~ CITRUS FRUIT ~ LEMON")(g);
           card("LEMON")(g);
         }},
        {"wheel", wheel_zoomed(1)},
        {"pinched", wheel_zoomed(wheel::max_zoom)},
        {"unpinched", wheel_zoomed(1)},
        {"keys_in", wheel_zoomed(rt::power(wheel::max_zoom, 2.0 / 3))},
        {"keys_out", wheel_zoomed(1)},
        {"wheel_card",
         [](app::Game& g) {
           EXPECT_EQ(g.world().scene().name, "rm_main_classic");
           card("GRAPE")(g);
         }},
        {"wheel_subgroup",
         [](app::Game& g) {
           EXPECT_EQ(g.world().scene().name, "rm_main");
           EXPECT_EQ(*common::globals(g.world()).history,
                     (std::vector<std::string>{"Home", "FRUITY", "OTHER FRUIT"}));
         }}}},
  };
  return all;
}

std::string stored_hash(const std::string& name) {
  std::string stored = read_text(sessions + name + ".hash");
  while (!stored.empty() && (stored.back() == '\n' || stored.back() == '\r')) stored.pop_back();
  return stored;
}

// Every session stored beside the tour is in the table, so none goes
// unreplayed.
TEST(SessionReplay, EveryStoredSessionIsChecked) {
  std::vector<std::string> files, listed;
  for (const auto& f : std::filesystem::directory_iterator(sessions))
    if (f.path().extension() == ".session") files.push_back(f.path().stem().string());
  for (const StoredSession& s : stored_sessions()) listed.push_back(s.name);
  std::sort(files.begin(), files.end());
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(files, listed);
}

// Each stored session goes where it means to and hashes to its stored value.
// A change that is meant to alter what the app draws updates the hashes in
// the same commit, saying why.
TEST(SessionReplay, StoredSessionsGiveTheirStoredHashes) {
  for (const StoredSession& stored : stored_sessions()) {
    SCOPED_TRACE(stored.name);
    rt::Session session;
    std::string error;
    ASSERT_TRUE(files::read_session(sessions + stored.name + ".session", session, error)) << error;
    headless::Replay replay(session);
    std::size_t mark = 0, checked = 0;
    while (replay.step()) {
      for (; mark < session.marks.size() && session.marks[mark].frame == replay.frame(); ++mark)
        for (const auto& [name, check] : stored.checks)
          if (name == session.marks[mark].name) {
            SCOPED_TRACE(name);
            check(replay.platform().game());
            ++checked;
          }
    }
    EXPECT_EQ(mark, session.marks.size());
    EXPECT_EQ(checked, stored.checks.size()) << "each checked mark is in the session, once";
    EXPECT_EQ(replay.frame(), session.end);
    const std::string hash = rt::hash_text(replay.hash());
    EXPECT_EQ(hash, stored_hash(stored.name))
        << "the frames of " << stored.name << ".session have changed: its hash is now " << hash
        << " (put it in tests/sessions/" << stored.name
        << ".hash if the change is meant, and say why)";
  }
}

}  // namespace

// The wheel's art made after the first frame: each stored session draws,
// turns and zooms the wheel just the same whether the art was started at
// launch (and races the frames) or not at all (and is made when the wheel's
// scene needs it).
TEST(SessionReplay, TheWheelsArtMadeLateGivesTheSameFrames) {
  for (const StoredSession& stored : stored_sessions()) {
    rt::Session session;
    std::string error;
    ASSERT_TRUE(files::read_session(sessions + stored.name + ".session", session, error)) << error;
    for (const bool started : {true, false}) {
      SCOPED_TRACE(stored.name + (started ? ", started" : ", not started"));
      rt::Assets assets;
      ASSERT_TRUE(desktop_art::load_assets_for_gpu(assets));
      ASSERT_NE(assets.platform_art, nullptr);
      if (started) assets.platform_art->start();
      headless::Replay replay(session, assets);
      replay.run();
      EXPECT_TRUE(assets.platform_art->finished());
      EXPECT_EQ(rt::hash_text(replay.hash()), stored_hash(stored.name));
    }
  }
}
