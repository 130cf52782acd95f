// The core as a WebAssembly module for the browser host: the functions of
// web_api.h over one app::Game, its input queue, its 60 Hz clock and the
// settings the host keeps. The structs the host reads straight out of the
// module's memory are in web_layout.h.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/art_decoder.h"
#include "app/assets.h"
#include "app/embedded.h"
#include "app/embedded_language.h"
#include "app/font_source.h"
#include "app/font_table.h"
#include "app/game.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"
#include "platform/web/web_api.h"
#include "platform/web/web_layout.h"
#include "platform/web/web_settings.h"
#include "runtime/draw_hash.h"
#include "runtime/draw_list.h"
#include "runtime/frame_clock.h"
#include "runtime/input.h"
#include "runtime/memory_settings.h"
#include "runtime/session.h"
#include "runtime/sprite.h"
#include "search/find.h"
#include "wheel/wheel_labels.h"

// Exported under its own name; nothing else leaves the module.
#define FT_EXPORT(name) __attribute__((export_name(#name)))

namespace {

using web::DrawListView;
using web::FontInfo;
using web::SpriteInfo;

// A provided image larger than this (the wheel is 1200 x 1200) is refused.
constexpr std::uint64_t provided_limit = 64ull << 20;
// Pointer positions are kept within this many px of the screen, so that no
// later conversion to an integer can overflow.
constexpr double position_limit = 1e6;

std::uint32_t address(const void* p) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

struct Provided {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  bool later = false;  // blank until ft_sprite_fill
};

struct Position {
  double x = 0, y = 0;
};

struct Core {
  web::WebSettings settings;
  std::array<Provided, app::sprite_count> provided;
  std::array<bool, app::sprite_count> later{};  // started blank, its pixels still to come
  rt::Assets assets;
  std::optional<app::Game> game;
  rt::FrameClock clock;
  // The developer's switches: a session recorded from the launch, or one
  // replayed (on its own settings, in memory: the browser's stay as they are).
  bool recording = false;
  bool reduced_motion = false;
  std::string open;  // the address to open at
  rt::Session session;
  std::optional<rt::Session> replay;
  rt::MemorySettings replay_settings;
  std::string session_text, session_error;
  std::uint64_t hash = rt::draw_hash_start;  // every frame's draw list so far
  std::string hash_text;
  DrawListView view{};
  web::SemanticsView semantics{};
  std::vector<web::NodeView> nodes;
  std::uint64_t semantics_version = 0;
  float semantics_view_x = 0, semantics_view_y = 0;
  std::array<SpriteInfo, app::sprite_count> sprites{};
  std::array<FontInfo, app::font_count> fonts{};
  std::array<rt::Font, app::font_count> device_fonts;  // ft_font_at's
  web::DeviceFontInfo device_font{};
  bool finer = false;  // ft_finer
  // Each pointer's last usable position: the first finger's (device 0) and
  // the second's (device 1).
  std::array<Position, 2> at{};
};

Core core;

bool running() { return core.game && !core.game->ended(); }

double within_limit(double v) { return std::fmax(-position_limit, std::fmin(position_limit, v)); }

// A position the host sent for a pointer, or its last usable one when it is
// not a number.
void take_position(int device, double& x, double& y) {
  Position& last = core.at[device];
  if (!std::isfinite(x) || !std::isfinite(y)) {
    x = last.x;
    y = last.y;
  }
  x = within_limit(x);
  y = within_limit(y);
  last = {x, y};
}

void fill_view(const rt::DrawList& list) {
  DrawListView& v = core.view;
  v.cmds = address(list.cmds.data());
  v.cmd_count = static_cast<std::uint32_t>(list.cmds.size());
  v.quads = address(list.quads.data());
  v.quad_count = static_cast<std::uint32_t>(list.quads.size());
  v.surface_ops = address(list.surface_ops.data());
  v.surface_op_count = static_cast<std::uint32_t>(list.surface_ops.size());
  v.view_x = static_cast<float>(list.view_x);
  v.view_y = static_cast<float>(list.view_y);
  v.view_w = static_cast<float>(list.view_w);
  v.view_h = static_cast<float>(list.view_h);
  v.backdrop_r = list.backdrop.r;
  v.backdrop_g = list.backdrop.g;
  v.backdrop_b = list.backdrop.b;
  v.pad = 0;
  v.finer = address(list.finer.data());
  v.finer_count = static_cast<std::uint32_t>(list.finer.size());
  v.finer_cmds = address(list.finer_cmds.data());
  v.finer_quads = address(list.finer_quads.data());
}

void pointer(rt::InputEvent::Kind kind, int device, double x, double y) {
  take_position(device, x, y);
  if (core.game) core.game->input({kind, device, x, y});
}
// The system took it away: a release where it last was.
void pointer_cancel(int device) {
  const Position& last = core.at[device];
  if (core.game) core.game->input({rt::InputEvent::cancel, device, last.x, last.y});
}

// load_assets makes sprites then fonts in id order and stops at the first it
// cannot make: that one is the first left empty (the wheel, which may be
// left out, aside). Fonts number on from the sprites.

int failed_asset(const rt::Assets& a) {
  constexpr int sprites = app::sprite_count, fonts = app::font_count;
  for (int i = 0; i < sprites; ++i)
    if (a.sprites[i].frame_count == 0 && !app::optional(static_cast<app::SpriteId>(i))) return i;
  for (int i = 0; i < fonts; ++i)
    if (a.fonts[i].atlas.empty()) return sprites + i;
  return sprites + fonts;
}

// The slot an image of width x height for sprite id goes in, sized for its
// pixels; null (and nothing changed) once the core has started, or for an
// id, size or byte count out of range.
Provided* provided_slot(int id, int width, int height) {
  if (core.game || id < 0 || id >= app::sprite_count || width <= 0 || height <= 0) return nullptr;
  const std::uint64_t bytes =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
  if (bytes > provided_limit) return nullptr;
  Provided& p = core.provided[id];
  p.width = width;
  p.height = height;
  p.rgba.resize(bytes);
  return &p;
}

}  // namespace

extern "C" {

FT_EXPORT(ft_alloc) void* ft_alloc(std::uint32_t bytes) { return std::malloc(bytes ? bytes : 1); }
FT_EXPORT(ft_free) void ft_free(void* p) { std::free(p); }

FT_EXPORT(ft_settings_provide)
void ft_settings_provide(const char* text, std::uint32_t length, int status) {
  if (!text) length = 0;
  core.settings.provide(std::string_view(text ? text : "", length), status);
}

FT_EXPORT(ft_sprite_provide)
void ft_sprite_provide(int id, int width, int height, const std::uint8_t* rgba) {
  if (!rgba) return;
  Provided* p = provided_slot(id, width, height);
  if (!p) return;
  std::copy(rgba, rgba + p->rgba.size(), p->rgba.begin());
  p->later = false;
}

// A provided image whose pixels come later: blank until ft_sprite_fill.
FT_EXPORT(ft_sprite_expect) void ft_sprite_expect(int id, int width, int height) {
  Provided* p = provided_slot(id, width, height);
  if (!p) return;
  std::fill(p->rgba.begin(), p->rgba.end(), 0);
  p->later = true;
}

FT_EXPORT(ft_sprite_fill)
int ft_sprite_fill(int id, int width, int height, const std::uint8_t* rgba) {
  if (!core.game || id < 0 || id >= app::sprite_count || !core.later[id] || !rgba) return 1;
  rt::Sprite& s = core.assets.sprites[id];
  if (s.frame_count == 0 || width != s.width || height != s.height * s.frame_count) return 1;
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  s = rt::make_sprite(s.name, s.width, s.height, s.frame_count,
                      std::vector<std::uint8_t>(rgba, rgba + bytes), s.xorigin, s.yorigin);
  core.sprites[id].rgba = address(s.rgba.data());
  core.later[id] = false;
  return 0;
}

FT_EXPORT(ft_start) int ft_start(double display_w, double display_h, double seed) {
  if (core.game) return -2;
  if (!(std::isfinite(display_w) && std::isfinite(display_h) && display_w > 0 && display_h > 0))
    return -1;

  std::vector<app::ProvidedImage> images;
  for (int i = 0; i < app::sprite_count; ++i) {
    const Provided& p = core.provided[i];
    if (!p.rgba.empty())
      images.push_back({static_cast<app::SpriteId>(i), p.width, p.height, p.rgba});
  }
  if (!app::load_assets(core.assets, nullptr, images)) {
    // The host may provide what was missing and start again.
    const int failed = failed_asset(core.assets);
    core.assets = {};
    return failed + 1;
  }
  for (int i = 0; i < app::sprite_count; ++i) core.later[i] = core.provided[i].later;
  core.provided = {};  // the sprites hold their own copies now

  for (int i = 0; i < app::sprite_count; ++i) {
    const rt::Sprite& s = core.assets.sprites[i];
    core.sprites[i] = {s.width,
                       s.height,
                       s.frame_count,
                       static_cast<float>(s.xorigin),
                       static_cast<float>(s.yorigin),
                       address(s.rgba.data())};
  }
  for (int i = 0; i < app::font_count; ++i) {
    const rt::Font& f = core.assets.fonts[i];
    core.fonts[i] = {f.atlas_width, f.atlas_height, address(f.atlas.data())};
  }

  // Any seed the host sends is usable: whole microseconds since some epoch,
  // or random bits below 2^53.
  const double whole = std::isfinite(seed) ? std::fabs(std::trunc(seed)) : 0;
  const auto s = whole < 18446744073709551616.0 ? static_cast<std::uint64_t>(whole) : 0;
  if (core.replay) {
    if (core.replay->settings) core.replay_settings.save(*core.replay->settings);
    core.game.emplace(core.assets, app::launch_of(*core.replay, &core.replay_settings));
    core.game->replay(*core.replay);
  } else {
    core.game.emplace(core.assets, app::Launch{display_w, display_h, s, &core.settings,
                                               core.reduced_motion, core.open});
  }
  if (core.recording) core.game->record(core.session);
  core.game->world().draw_list().finer_wanted = core.finer;
  core.game->start();
  fill_view(core.game->draw_list());
  return 0;
}

FT_EXPORT(ft_pointer_down) void ft_pointer_down(double x, double y) {
  pointer(rt::InputEvent::down, 0, x, y);
}
FT_EXPORT(ft_pointer_move) void ft_pointer_move(double x, double y) {
  pointer(rt::InputEvent::move, 0, x, y);
}
FT_EXPORT(ft_pointer_up) void ft_pointer_up(double x, double y) {
  pointer(rt::InputEvent::up, 0, x, y);
}
FT_EXPORT(ft_pointer_cancel) void ft_pointer_cancel() { pointer_cancel(0); }

FT_EXPORT(ft_pointer2_down) void ft_pointer2_down(double x, double y) {
  pointer(rt::InputEvent::down, 1, x, y);
}
FT_EXPORT(ft_pointer2_move) void ft_pointer2_move(double x, double y) {
  pointer(rt::InputEvent::move, 1, x, y);
}
FT_EXPORT(ft_pointer2_up) void ft_pointer2_up(double x, double y) {
  pointer(rt::InputEvent::up, 1, x, y);
}
FT_EXPORT(ft_pointer2_cancel) void ft_pointer2_cancel() { pointer_cancel(1); }

// A zoom about a point that is not a finite number, or by a NaN, is
// ignored; the factor is rounded and kept within what the core takes.
FT_EXPORT(ft_zoom) void ft_zoom(double x, double y, double permille) {
  if (!core.game || !std::isfinite(x) || !std::isfinite(y) || std::isnan(permille)) return;
  const double factor =
      std::fmax(rt::zoom_min_permille, std::fmin(rt::zoom_max_permille, std::round(permille)));
  core.game->input(
      {rt::InputEvent::zoom, 0, within_limit(x), within_limit(y), static_cast<int>(factor)});
}

FT_EXPORT(ft_wants_gestures) int ft_wants_gestures() {
  return running() && core.game->wants_gestures() ? 1 : 0;
}
FT_EXPORT(ft_key) void ft_key(int code) {
  if (core.game) core.game->input({rt::InputEvent::key, 0, 0, 0, code});
}

// A code point as a JS number: anything but a whole number that the core
// takes as typed (rt::typable) is ignored, so no wrap to an int can slip a
// control character in.
FT_EXPORT(ft_text) void ft_text(double code_point) {
  if (!core.game || !(code_point >= 0 && code_point <= 0x10FFFF) ||
      code_point != std::trunc(code_point))
    return;
  const int c = static_cast<int>(code_point);
  if (rt::typable(c)) core.game->input({rt::InputEvent::text, 0, 0, 0, c});
}
FT_EXPORT(ft_text_clear) void ft_text_clear() {
  if (core.game) core.game->input({rt::InputEvent::text_clear});
}

FT_EXPORT(ft_search_open) int ft_search_open() {
  return core.game && core.game->search_open() ? 1 : 0;
}
// What is typed in the search, UTF-8, valid until the next ft_step; empty
// while it is closed.
FT_EXPORT(ft_search_query) const char* ft_search_query() {
  const std::string_view q = core.game ? core.game->search_query() : std::string_view();
  return q.empty() ? "" : q.data();
}
FT_EXPORT(ft_search_query_length) std::uint32_t ft_search_query_length() {
  return core.game ? static_cast<std::uint32_t>(core.game->search_query().size()) : 0;
}
FT_EXPORT(ft_search_query_limit) std::uint32_t ft_search_query_limit() {
  return static_cast<std::uint32_t>(search::max_query);
}

FT_EXPORT(ft_advance) int ft_advance(double elapsed_us) {
  if (!running()) return 0;
  // Negative and unreadable times count as none; anything over an hour is a
  // stall, which the clock caps anyway.
  double us = std::isfinite(elapsed_us) ? elapsed_us : 0;
  us = std::fmax(0, std::fmin(us, 3.6e9));
  return core.clock.advance(static_cast<std::int64_t>(us));
}

FT_EXPORT(ft_step) void ft_step() {
  if (!running()) return;
  core.game->frame();
  fill_view(core.game->draw_list());
  // A replay's hash covers the session's frames only, as the desktop's does.
  if (core.recording || (core.replay && core.game->frames() <= core.replay->end))
    core.hash = rt::hash_draw_list(core.hash, core.game->draw_list());
}

FT_EXPORT(ft_ended) int ft_ended() { return core.game && core.game->ended() ? 1 : 0; }

// A page of the app's own that the last frame asks the host to open; its
// length is 0 when none.
FT_EXPORT(ft_page_to_open) const char* ft_page_to_open() {
  return core.game ? core.game->page_to_open().data() : "";
}
FT_EXPORT(ft_page_to_open_length) std::uint32_t ft_page_to_open_length() {
  return core.game ? static_cast<std::uint32_t>(core.game->page_to_open().size()) : 0;
}

// The page the input handed over since the last ft_step will open (Game::page_due).
FT_EXPORT(ft_page_due) const char* ft_page_due() {
  return running() ? core.game->page_due().data() : "";
}
FT_EXPORT(ft_page_due_length) std::uint32_t ft_page_due_length() {
  return running() ? static_cast<std::uint32_t>(core.game->page_due().size()) : 0;
}

FT_EXPORT(ft_surfaces_lost) void ft_surfaces_lost() {
  if (core.game) core.game->surfaces_lost();
}

FT_EXPORT(ft_logical_width) double ft_logical_width() {
  return core.game ? core.game->logical_size().w : 0;
}
FT_EXPORT(ft_logical_height) double ft_logical_height() {
  return core.game ? core.game->logical_size().h : 0;
}

FT_EXPORT(ft_frames) double ft_frames() {
  return core.game ? static_cast<double>(core.game->frames()) : 0;
}

// The screen a link names (the address after its '#'), before ft_start.
FT_EXPORT(ft_set_open) void ft_set_open(const char* text, std::uint32_t length) {
  core.open.assign(text ? text : "", text ? length : 0);
}

FT_EXPORT(ft_address) const char* ft_address() {
  const std::string_view a = core.game ? core.game->address() : std::string_view();
  return a.empty() ? "" : a.data();
}
FT_EXPORT(ft_address_length) std::uint32_t ft_address_length() {
  return core.game ? static_cast<std::uint32_t>(core.game->address().size()) : 0;
}

FT_EXPORT(ft_release_number) double ft_release_number() { return app::release_number(); }

// The user's wish for less motion (prefers-reduced-motion), before ft_start.
FT_EXPORT(ft_set_reduced_motion) void ft_set_reduced_motion(int on) {
  core.reduced_motion = on != 0;
}

FT_EXPORT(ft_record) int ft_record() {
  if (core.game || core.replay) return -2;
  core.recording = true;
  return 0;
}

FT_EXPORT(ft_replay) int ft_replay(const char* text, std::uint32_t length) {
  if (core.game || core.recording) return -2;
  rt::Session s;
  if (!rt::parse_session(std::string_view(text ? text : "", text ? length : 0), s,
                         &core.session_error))
    return -1;
  core.replay = std::move(s);
  return 0;
}

FT_EXPORT(ft_replaying) int ft_replaying() { return core.game && core.game->replaying() ? 1 : 0; }

FT_EXPORT(ft_session_text) const char* ft_session_text() {
  core.session_text = core.recording ? rt::format_session(core.session) : std::string();
  return core.session_text.c_str();
}
FT_EXPORT(ft_session_length) std::uint32_t ft_session_length() {
  return static_cast<std::uint32_t>(core.session_text.size());
}
FT_EXPORT(ft_session_error) const char* ft_session_error() { return core.session_error.c_str(); }
FT_EXPORT(ft_session_error_length) std::uint32_t ft_session_error_length() {
  return static_cast<std::uint32_t>(core.session_error.size());
}
FT_EXPORT(ft_session_hash) const char* ft_session_hash() {
  core.hash_text = rt::hash_text(core.hash);
  return core.hash_text.c_str();
}

FT_EXPORT(ft_draw_list) const void* ft_draw_list() { return &core.view; }

// The screen's description after the last frame, in logical screen
// coordinates; its nodes are rewritten only when it or the view changed.
FT_EXPORT(ft_semantics) const void* ft_semantics() {
  web::SemanticsView& v = core.semantics;
  if (!core.game) return &v;
  const rt::Semantics& s = core.game->semantics();
  const rt::DrawList& d = core.game->draw_list();
  const auto vx = static_cast<float>(d.view_x), vy = static_cast<float>(d.view_y);
  if (s.version != core.semantics_version || vx != core.semantics_view_x ||
      vy != core.semantics_view_y || core.nodes.size() != s.nodes.size()) {
    core.semantics_version = s.version;
    core.semantics_view_x = vx;
    core.semantics_view_y = vy;
    core.nodes.clear();
    for (const rt::SemanticNode& n : s.nodes)
      core.nodes.push_back({address(n.label.data()), static_cast<std::uint32_t>(n.label.size()),
                            static_cast<float>(n.x0) - vx, static_cast<float>(n.y0) - vy,
                            static_cast<float>(n.x1) - vx, static_cast<float>(n.y1) - vy, n.parent,
                            static_cast<std::uint8_t>(n.role), static_cast<std::uint8_t>(n.leads),
                            n.activatable ? std::uint8_t{1} : std::uint8_t{0},
                            n.arrows ? std::uint8_t{1} : std::uint8_t{0}});
    ++v.version;
  }
  v.title = address(s.title.data());
  v.title_length = static_cast<std::uint32_t>(s.title.size());
  v.nodes = address(core.nodes.data());
  v.node_count = static_cast<std::uint32_t>(core.nodes.size());
  v.focused = core.game->focused();
  v.focus_shown = core.game->focus_shown() ? 1 : 0;
  return &v;
}

// A screen reader's activation of node i of the last description: a tap at
// its centre. 1 if it went in, 0 if the node cannot be activated.
FT_EXPORT(ft_activate) int ft_activate(int index) {
  return core.game && core.game->activate(index) ? 1 : 0;
}

// A screen reader moved its focus to node i of the last description.
FT_EXPORT(ft_focus) void ft_focus(int index) {
  if (core.game && index >= 0 && index < rt::session_focus_limit)
    core.game->input({rt::InputEvent::focus, 0, 0, 0, index});
}

FT_EXPORT(ft_sprite_count) int ft_sprite_count() { return core.game ? app::sprite_count : 0; }
FT_EXPORT(ft_sprite_info) const void* ft_sprite_info(int id) {
  if (!core.game || id < 0 || id >= app::sprite_count) return nullptr;
  return &core.sprites[id];
}
FT_EXPORT(ft_font_count) int ft_font_count() { return core.game ? app::font_count : 0; }
FT_EXPORT(ft_font_info) const void* ft_font_info(int id) {
  if (!core.game || id < 0 || id >= app::font_count) return nullptr;
  return &core.fonts[id];
}

// The languages. The host tells the core the browser's preferred ones
// (navigator.languages, a tag a line) before asking which to speak; it
// fetches that language's text and letters after the first frame, gives
// them (ft_provide: lang-CODE.ini, then its faces by the names the fonts
// look for) and turns it on (ft_set_language), then makes its font
// textures again. A language chosen in the app is asked of the host the
// same way (ft_language_wanted).
std::vector<std::string> preferred;
std::string language_code;  // the answer of ft_language_choice
std::string texts_text;     // ft_texts

FT_EXPORT(ft_preferred_languages)
void ft_preferred_languages(const char* text, std::uint32_t length) {
  preferred.clear();
  const std::string_view all(text ? text : "", text ? length : 0);
  for (std::size_t at = 0; at <= all.size();) {
    const std::size_t end = std::min(all.find('\n', at), all.size());
    if (end > at && preferred.size() < 32) preferred.emplace_back(all.substr(at, end - at));
    at = end + 1;
  }
}

// The settings' choice, or else the first preferred language the app has.
FT_EXPORT(ft_language_choice) const char* ft_language_choice() {
  const std::string kept = rt::Settings(&core.settings).read_text("language", "code", "");
  if (lexicon::language_index(kept) >= 0) {
    language_code = kept;
  } else {
    const std::vector<std::string_view> tags(preferred.begin(), preferred.end());
    language_code = lexicon::languages[static_cast<std::size_t>(lexicon::pick_language(tags))].code;
  }
  return language_code.c_str();
}
FT_EXPORT(ft_language_choice_length) std::uint32_t ft_language_choice_length() {
  return static_cast<std::uint32_t>(language_code.size());
}

FT_EXPORT(ft_provide)
int ft_provide(const char* name, std::uint32_t name_length, const std::uint8_t* bytes,
               std::uint32_t length) {
  if (!name || name_length == 0 || name_length > 256 || (!bytes && length > 0)) return 0;
  app::provide_file({name, name_length}, {bytes, length});
  return 1;
}

// The language of this code on, its fonts made again; 0 when its text is
// not provided or cannot be read (the app stays in its language).
FT_EXPORT(ft_set_language) int ft_set_language(const char* code, std::uint32_t length) {
  if (!core.game) return 0;
  const int index = lexicon::language_index({code ? code : "", code ? length : 0});
  if (index < 0) return 0;
  const lexicon::Language* l = app::embedded_language(index);
  if (index != lexicon::english && !l) return 0;
  lexicon::set_language(l);
  core.game->language_taken();
  app::plain_decoder().load_fonts(core.assets.fonts, 0, app::font_count, nullptr, true);
  for (int i = 0; i < app::font_count; ++i) {
    const rt::Font& f = core.assets.fonts[i];
    core.fonts[i] = {f.atlas_width, f.atlas_height, address(f.atlas.data())};
  }
  return 1;
}

FT_EXPORT(ft_language) const char* ft_language() {
  const lexicon::Language* l = lexicon::language();
  return lexicon::languages[static_cast<std::size_t>(l ? l->index : lexicon::english)].code.data();
}
FT_EXPORT(ft_language_length) std::uint32_t ft_language_length() {
  const lexicon::Language* l = lexicon::language();
  return static_cast<std::uint32_t>(
      lexicon::languages[static_cast<std::size_t>(l ? l->index : lexicon::english)].code.size());
}
FT_EXPORT(ft_language_wanted) const char* ft_language_wanted() {
  return core.game ? core.game->language_wanted().data() : "";
}
FT_EXPORT(ft_language_wanted_length) std::uint32_t ft_language_wanted_length() {
  return core.game ? static_cast<std::uint32_t>(core.game->language_wanted().size()) : 0;
}

// The app's own texts in the language on, "key=text" a line (a text's line
// breaks as \n), for what the page itself says.
FT_EXPORT(ft_texts) const char* ft_texts() {
  texts_text.clear();
  for (int i = 0; i < lexicon::text_count; ++i) {
    texts_text += lexicon::texts[static_cast<std::size_t>(i)].key;
    texts_text += '=';
    for (char c : lexicon::text(static_cast<lexicon::Text>(i)))
      texts_text += c == '\n' ? std::string_view("\\n") : std::string_view(&c, 1);
    texts_text += '\n';
  }
  return texts_text.c_str();
}
FT_EXPORT(ft_texts_length) std::uint32_t ft_texts_length() {
  return static_cast<std::uint32_t>(texts_text.size());
}

// The host draws sprites that hold text finer: the draw list says how
// (DrawListView's finer). Nothing the app does changes with it.
FT_EXPORT(ft_finer) void ft_finer(int on) {
  core.finer = on != 0;
  if (core.game) core.game->world().draw_list().finer_wanted = core.finer;
}

// Font id rasterised again at its size times scale (the screen's device px
// per logical px), replacing the last one made for it; null when the scale
// is not one a screen has or the font cannot be made.
FT_EXPORT(ft_font_at) const void* ft_font_at(int id, double scale) {
  if (!core.game || id < 0 || id >= app::font_count || !(scale >= 0.25 && scale <= 8))
    return nullptr;
  const app::FontDef& def = app::font_table[static_cast<std::size_t>(id)];
  rt::Font& f = core.device_fonts[static_cast<std::size_t>(id)];
  f = {};
  const app::FontSource source = app::font_source(def);
  if (!rt::load_font(app::embedded(source.file), def.size * scale, def.name, f, source.only,
                     source.extra, app::embedded(source.more)))
    return nullptr;
  core.device_font = {f.atlas_width, f.atlas_height, address(f.atlas.data()),
                      address(f.glyphs.data()), static_cast<std::uint32_t>(f.glyphs.size())};
  return &core.device_font;
}

// Once the host has the atlas on the GPU: its bytes are let go.
FT_EXPORT(ft_font_at_done) void ft_font_at_done(int id) {
  if (id < 0 || id >= app::font_count) return;
  std::vector<std::uint8_t>().swap(core.device_fonts[static_cast<std::size_t>(id)].atlas);
}

FT_EXPORT(ft_settings_dirty) int ft_settings_dirty() { return core.settings.dirty() ? 1 : 0; }
FT_EXPORT(ft_settings_text) const char* ft_settings_text() { return core.settings.text().data(); }
FT_EXPORT(ft_settings_length) std::uint32_t ft_settings_length() {
  return static_cast<std::uint32_t>(core.settings.text().size());
}
FT_EXPORT(ft_settings_clean) void ft_settings_clean() { core.settings.clean(); }
FT_EXPORT(ft_settings_aside_text) const char* ft_settings_aside_text() {
  return core.settings.aside().data();
}
FT_EXPORT(ft_settings_aside_length) std::uint32_t ft_settings_aside_length() {
  return static_cast<std::uint32_t>(core.settings.aside().size());
}
}
