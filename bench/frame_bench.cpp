// What one frame of the core costs, and what start-up costs, on the headless
// platform.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/embedded_language.h"
#include "lexicon/language.h"
#include "platform/desktop_art/desktop_art.h"
#include "runtime/utf8.h"
#include "search/find.h"
#include "tests/fixture.h"

namespace {

// Every screen's core frame, beside its goal.
constexpr const char* frame_goal = "goal: at most 5 us";

// A frame of the tree scene with the root list at rest.
void BM_frame_rm_main_at_rest(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  for (auto _ : state) p.step();
}
BENCHMARK(BM_frame_rm_main_at_rest);

// A frame at rest with a breadcrumb long enough to wrap onto three lines.
void BM_frame_rm_main_wrapped_breadcrumb(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  *p.globals().history = {"START",       "SOUR/FERMENTED",   "ALCOHOL/FERMENTED",
                          "OVERRIPE",    "GREEN/VEGETATIVE", "NUTTY/COCOA",
                          "PAPERY/MUSTY"};
  p.step(30);
  for (auto _ : state) p.step();
}
BENCHMARK(BM_frame_rm_main_wrapped_breadcrumb);

// A frame while a finger drags the root list up and down.
void BM_frame_rm_main_dragging(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  p.press(360, 600);
  p.step();
  int n = 0;
  for (auto _ : state) {
    p.move(360, 600 - 4 * (n % 100 < 50 ? n % 50 : 50 - n % 50));
    p.step();
    ++n;
  }
}
BENCHMARK(BM_frame_rm_main_dragging);

// A frame of the wheel scene while the wheel coasts after a flick.
void BM_frame_rm_main_classic_coasting(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  p.tap(24, 640);
  p.step(50);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 300 == 0) {  // a fresh flick every 300 frames keeps it coasting
      p.press(300, 640);
      p.step();
      p.release(300, 300);
    }
    p.step();
  }
}
BENCHMARK(BM_frame_rm_main_classic_coasting);

// A frame of the wheel scene zoomed to 3x about the middle of the screen,
// its names set as text, while the wheel coasts.
void BM_frame_rm_main_classic_zoomed_3x_coasting(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  p.tap(24, 640);
  p.step(50);
  for (int i = 0; i < 3; ++i) {
    p.key(rt::key_zoom_in);
    p.step(20);
  }
  int n = 0;
  for (auto _ : state) {
    if (n++ % 300 == 0) {
      p.press(300, 640);
      p.step();
      p.release(300, 300);
    }
    p.step();
  }
}
BENCHMARK(BM_frame_rm_main_classic_zoomed_3x_coasting);

// Each iteration searches the next of the keystrokes, round and round.
template <class Keys>
void type_through(benchmark::State& state, const Keys& keys) {
  std::array<search::Result, search::max_results> out;
  search::Correction corrected;
  std::size_t n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(search::find(keys[n], out, &corrected));
    n = n + 1 == keys.size() ? 0 : n + 1;
  }
}

// One keystroke's search over the whole lexicon: queries typed a character
// at a time, each start searched afresh, as the search screen does; among
// them several words, other forms of words and typos it corrects. Each
// iteration is one keystroke; the median of five runs is the figure.
void BM_search_keystroke(benchmark::State& state) {
  state.SetLabel("goal: median under 20 us");
  static constexpr std::string_view typed[] = {
      "vanilla", "smoked salmon", "chocolate milk", "berry",   "caf\u00e9",
      "zzz",     "vanila",        "lemon zest",     "herbal",  "chocolatey",
      "apricot", "cinammon",      "dark sweet",     "flowery", "roast"};
  static const std::vector<std::string_view> keystrokes = [] {
    std::vector<std::string_view> all;
    for (std::string_view q : typed)
      for (std::size_t len = 1; len <= q.size(); ++len) all.push_back(q.substr(0, len));
    return all;
  }();
  type_through(state, keystrokes);
}
BENCHMARK(BM_search_keystroke)->Repetitions(5)->ReportAggregatesOnly(true);

// The same in each of the other languages: its labels and everyday words,
// and a few English names (found in every language), typed a character at a
// time, with the language on.
const std::vector<std::string>& language_keystrokes(int index) {
  static std::array<std::vector<std::string>, lexicon::languages.size()> made;
  std::vector<std::string>& all = made[static_cast<std::size_t>(index)];
  if (!all.empty()) return all;
  const lexicon::Language* l = app::embedded_language(index);
  std::vector<std::string> typed;
  for (std::size_t n = 1; n < lexicon::nodes.size() && typed.size() < 10; n += 11)
    if (!l->labels[n].empty()) typed.push_back(l->labels[n]);
  for (std::size_t w = 0; w < l->words.size() && typed.size() < 16; w += 9)
    typed.push_back(l->words[w].words);
  for (std::string_view english : {"vanilla", "lemon", "berry"}) typed.emplace_back(english);
  for (const std::string& q : typed)
    for (std::size_t i = 0; i < q.size();) {
      rt::utf8_next(q, i);
      all.push_back(q.substr(0, i));
    }
  return all;
}

double keystroke_ns(int index, int rounds) {
  lexicon::set_language(app::embedded_language(index));
  const std::vector<std::string>& keys = language_keystrokes(index);
  std::array<search::Result, search::max_results> out;
  search::Correction corrected;
  search::find(keys[0], out, &corrected);  // the language's index made
  const auto start = std::chrono::steady_clock::now();
  for (int r = 0; r < rounds; ++r)
    for (const std::string& k : keys) benchmark::DoNotOptimize(search::find(k, out, &corrected));
  const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
  lexicon::set_language(nullptr);
  return took.count() / (static_cast<double>(rounds) * static_cast<double>(keys.size()));
}

void search_in(benchmark::State& state, int index) {
  lexicon::set_language(app::embedded_language(index));
  type_through(state, language_keystrokes(index));
  lexicon::set_language(nullptr);
}

void BM_search_keystroke_in(benchmark::State& state) {
  const int index = static_cast<int>(state.range(0));
  state.SetLabel(std::string(lexicon::languages[static_cast<std::size_t>(index)].code));
  search_in(state, index);
}
BENCHMARK(BM_search_keystroke_in)
    ->DenseRange(1, lexicon::languages.size() - 1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The slowest of them, found by a first pass over all: the figure held to
// the goal.
void BM_search_keystroke_slowest_language(benchmark::State& state) {
  static const int slowest = [] {
    int worst = 1;
    double most = 0;
    for (int i = 1; i < static_cast<int>(lexicon::languages.size()); ++i)
      if (const double ns = keystroke_ns(i, 20); ns > most) {
        most = ns;
        worst = i;
      }
    return worst;
  }();
  state.SetLabel("slowest language: " +
                 std::string(lexicon::languages[static_cast<std::size_t>(slowest)].code) +
                 "; goal: median under 20 us");
  search_in(state, slowest);
}
BENCHMARK(BM_search_keystroke_slowest_language)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of the search screen while a query is typed and taken back, a
// character a frame: a search and a screen of results each time.
void BM_frame_search_typing(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  p.input({rt::InputEvent::text, 0, 0, 0, 'l'});
  p.step(30);
  int n = 0;
  for (auto _ : state) {
    if (n++ % 2 == 0)
      p.input({rt::InputEvent::text, 0, 0, 0, 'e'});
    else
      p.key(rt::key_back);
    p.step();
  }
}
BENCHMARK(BM_frame_search_typing);

// A frame of the search screen at rest, a screen of results showing.
void BM_frame_search_results_at_rest(benchmark::State& state) {
  state.SetLabel(frame_goal);
  fixture::App p;
  p.step(30);
  p.input({rt::InputEvent::text, 0, 0, 0, 'l'});
  p.step(30);
  for (auto _ : state) p.step();
}
BENCHMARK(BM_frame_search_results_at_rest);

// A frame while the nine root buttons slide in: a fresh launch every 20 frames,
// its set-up not timed.
void BM_frame_rm_main_mid_slide(benchmark::State& state) {
  state.SetLabel(frame_goal);
  auto p = std::make_unique<fixture::App>();
  int n = 0;
  for (auto _ : state) {
    p->step();
    if (++n == 20) {
      state.PauseTiming();
      p = std::make_unique<fixture::App>();
      n = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_frame_rm_main_mid_slide);

// Start-up to the first frame: decoding the art, setting the fonts, the
// start-up scenes and the first frame of the tree.
// Also says what the zoomed wheel's sharp names cost in memory: the name
// fonts' atlases (one byte a pixel) and the plain disc (four).
void BM_startup_to_first_frame(benchmark::State& state) {
  std::size_t names = 0, plain = 0;
  for (auto _ : state) {
    rt::Assets assets;
    if (!desktop_art::load_assets(assets)) state.SkipWithError("assets");
    fixture::App p(1080, 1920, 1, assets);
    p.step();
    benchmark::DoNotOptimize(p.draw_list().cmds.data());
    names = 0;
    for (int f = common::font_wheel_bold; f < common::font_count; ++f)
      names += assets.fonts[f].atlas.size();
    plain = assets.sprites[common::spr_flavour_wheel_plain].rgba.size();
  }
  state.counters["names_atlas_KiB"] = static_cast<double>(names) / 1024;
  state.counters["plain_wheel_KiB"] = static_cast<double>(plain) / 1024;
}
BENCHMARK(BM_startup_to_first_frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
