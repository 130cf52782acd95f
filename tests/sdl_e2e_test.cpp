// The desktop app end to end: the real SDL platform on SDL's offscreen video
// driver, driven by events pushed into SDL's queue and judged by the pixels it
// draws at the window's own pixels.
#include <SDL.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/embedded.h"
#include "common/card_text.h"
#include "common/globals.h"
#include "fixture.h"
#include "lexicon/content.h"
#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "platform/desktop_art/desktop_art.h"
#include "platform/headless/replay.h"
#include "platform/sdl/desktop_language.h"
#include "platform/sdl/opaque_area.h"
#include "platform/sdl/resample.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_icon.h"
#include "runtime/canvas.h"
#include "runtime/draw_hash.h"
#include "runtime/font.h"
#include "runtime/surfaces.h"
#include "sdl_keys.h"
#include "tree/textbox.h"
#include "wheel/controller_flavour_wheel_classic.h"
#include "wheel/wheel_layout.h"

namespace {

const rt::Colour floral = lexicon::find_node(113)->colour;        // root button 0
const rt::Colour fruity = lexicon::find_node(107)->colour;        // root button 1
const rt::Colour floral_first = lexicon::find_node(112)->colour;  // FLORAL's first child
const rt::Colour berry = lexicon::find_node(106)->colour;         // FRUITY's first child
const rt::Colour dried_fruit = lexicon::find_node(101)->colour;   // FRUITY's second child
const rt::Colour paper = rt::DrawList{}.backdrop;                 // what every frame starts from

// Root buttons rest at y = 160 + 128 i; their bars span x 24..600.
constexpr double bar_x = 60, label_x = 150, row0 = 160, row1 = 288;

// The app's assets, loaded once for the whole run.
const rt::Assets& assets() { return headless::shared_assets(); }

// Within a few steps of want: the bar's art shades its tint by up to 4%.
testing::AssertionResult near(rt::Colour got, rt::Colour want, int tolerance = 14) {
  const auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
  if (!off(got.r, want.r) && !off(got.g, want.g) && !off(got.b, want.b))
    return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "got (" << +got.r << "," << +got.g << "," << +got.b << "), want (" << +want.r << ","
         << +want.g << "," << +want.b << ")";
}

enum class Device { mouse, finger, touch_made_mouse };
const char* name(Device d) {
  return d == Device::mouse ? "mouse" : d == Device::finger ? "finger" : "touch_made_mouse";
}
void PrintTo(Device d, std::ostream* os) { *os << name(d); }

// A fresh per-user data folder for each launch of the app under test, so no
// test sees another's settings.
std::string fresh_data_home() {
  char pattern[] = "/tmp/ft-e2e-XXXXXX";
  const char* dir = mkdtemp(pattern);
  if (!dir) std::abort();
  setenv("XDG_DATA_HOME", dir, 1);
  return dir;
}

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The path a file:// address names, its percent-escapes undone.
std::string decoded_path(const std::string& url) {
  std::string out;
  for (std::size_t i = url.rfind("file://", 0) == 0 ? 7 : 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += url[i];
    }
  }
  return out;
}

class SdlApp : public testing::Test {
 protected:
  // A launch whose release notes have been seen, with the disclaimer
  // dismissed by Escape: the tests of the tree and the wheel start from there.
  void SetUp() override {
    const std::string home = fresh_data_home();
    std::filesystem::create_directories(home + "/flavour-tree");
    write_file(home + "/flavour-tree/settings.ini", "[version]\nnumber=120\n");
    open();
    dismiss_disclaimer();
  }
  void TearDown() override {
    app_.reset();
    if (const char* home = getenv("XDG_DATA_HOME")) std::filesystem::remove_all(home);
  }

  void dismiss_disclaimer() {
    frames(60 + 23);  // it opens after a second and slides in
    push_key(SDLK_ESCAPE);
    frames(24);
  }

  // One platform at a time: SDL is quit when one closes.
  void open(const sdl::SessionOptions& session = {}) {
    app_.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // SDL's own software renderer on a plain memory window surface needs no
    // GPU libraries; SDL_RENDER_DRIVER=opengl in the environment tests the GPU path.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
    setenv("FLAVOUR_TREE_DISPLAY", "1080x1920", 1);
    // Not the desktop's screen reader bus: atspi_test gives the app its own.
    unsetenv("AT_SPI_BUS_ADDRESS");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    sdl::OpenFailure failure;
    hash_ = rt::draw_hash_start;
    app_ = sdl::Platform::open(*art_, 1, &failure, session);
    ASSERT_NE(app_, nullptr) << failure.message;
    // The offscreen desktop fits the phone into 432 x 768; most tests look
    // at the logical screen one window pixel a logical one.
    SDL_SetWindowSize(app_->window(), window_w_, window_h_);
  }
  int window_w_ = 720, window_h_ = 1280;  // what open() sizes the window to

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->pump_events();
      app_->run_frame();
      hash_ = rt::hash_draw_list(hash_, app_->game().draw_list());
    }
  }
  // Every frame's draw list since the launch, hashed.
  std::uint64_t hash_ = rt::draw_hash_start;
  const rt::Assets* art_ = &assets();  // what open() launches with

  // One pointer event at a logical point, as the device would send it.
  void push(Device d, bool down, double x, double y) {
    const SDL_FPoint w = app_->to_window(x, y);
    SDL_Event e{};
    if (d == Device::finger) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(app_->window(), &ww, &wh);
      e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 7;
      e.tfinger.x = w.x / ww;
      e.tfinger.y = w.y / wh;
      e.tfinger.pressure = down ? 1 : 0;
      e.tfinger.windowID = SDL_GetWindowID(app_->window());
    } else {
      e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.windowID = SDL_GetWindowID(app_->window());
      e.button.which = d == Device::touch_made_mouse ? SDL_TOUCH_MOUSEID : 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      e.button.x = static_cast<int>(w.x + 0.5f);
      e.button.y = static_cast<int>(w.y + 0.5f);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // The pointer moving while held, as the device would send it.
  void push_motion(Device d, double x, double y) {
    const SDL_FPoint w = app_->to_window(x, y);
    SDL_Event e{};
    if (d == Device::finger) {
      int ww = 0, wh = 0;
      SDL_GetWindowSize(app_->window(), &ww, &wh);
      e.type = SDL_FINGERMOTION;
      e.tfinger.touchId = 1;
      e.tfinger.fingerId = 7;
      e.tfinger.x = w.x / ww;
      e.tfinger.y = w.y / wh;
      e.tfinger.pressure = 1;
      e.tfinger.windowID = SDL_GetWindowID(app_->window());
    } else {
      e.type = SDL_MOUSEMOTION;
      e.motion.windowID = SDL_GetWindowID(app_->window());
      e.motion.which = 0;
      e.motion.state = SDL_BUTTON_LMASK;
      e.motion.x = static_cast<int>(w.x + 0.5f);
      e.motion.y = static_cast<int>(w.y + 0.5f);
    }
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // A key going down and up, as the keyboard or the phone's back button sends it.
  void push_key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    ASSERT_TRUE(sdl_test::push_key(app_->window(), sym, mod)) << SDL_GetError();
  }

  void tap(Device d, double x, double y) {
    push(d, true, x, y);
    frames(1);
    push(d, false, x, y);
    frames(1);
  }

  rt::Colour pixel(int x, int y) { return at(app_->read_pixels(), x, y); }
  // A pixel of the frame as drawn, in window pixels.
  static rt::Colour at_device(const sdl::Pixels& p, int x, int y) {
    if (x < 0 || y < 0 || x >= p.width || y >= p.height) {
      ADD_FAILURE() << "(" << x << "," << y << ") is off the window";
      return {};
    }
    const std::size_t i = (static_cast<std::size_t>(y) * p.width + x) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
  }
  // The pixel under a logical point (the screen is 720 logical px across).
  static rt::Colour at(const sdl::Pixels& p, int x, int y) {
    const double k = p.width / 720.0;
    const auto dx = static_cast<int>((x + 0.5) * k), dy = static_cast<int>((y + 0.5) * k);
    if (x < 0 || y < 0 || dx >= p.width || dy >= p.height) {
      ADD_FAILURE() << "(" << x << "," << y << ") is off the logical screen";
      return {};
    }
    const std::size_t i = (static_cast<std::size_t>(dy) * p.width + dx) * 4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
  }

  std::unique_ptr<sdl::Platform> app_;
};

class SdlTap : public SdlApp, public testing::WithParamInterface<Device> {};

TEST_P(SdlTap, OpensTheTappedBranch) {
  frames(30);
  const sdl::Pixels shot = app_->read_pixels();
  ASSERT_EQ(shot.width, 720);
  ASSERT_EQ(shot.height, 1280);
  EXPECT_TRUE(near(pixel(bar_x, row0), floral));
  EXPECT_TRUE(near(pixel(bar_x, row1), fruity));
  // FLORAL's label is dark text across the bar's middle.
  int dark = 0;
  for (int y = 145; y < 175; ++y)
    for (int x = 240; x < 385; ++x) dark += at(shot, x, y).r < 60;
  EXPECT_GT(dark, 200);

  // A wide window letterboxes the screen between side bars.
  SDL_SetWindowSize(app_->window(), 1000, 400);
  frames(1);
  ASSERT_GT(app_->to_window(0, 0).x, 300);
  tap(GetParam(), label_x, row1);
  frames(50);
  EXPECT_TRUE(near(pixel(bar_x, row0), berry));
  EXPECT_TRUE(near(pixel(bar_x, row1), dried_fruit));
  EXPECT_FALSE(near(pixel(bar_x, row1), fruity));
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlTap, testing::Values(Device::mouse, Device::finger),
                         [](const testing::TestParamInfo<Device>& row) { return name(row.param); });

// While one device holds the gesture, a tap from another, or a mouse event
// SDL made from touch, on FLORAL changes nothing: FRUITY opens on release.
TEST_F(SdlApp, TheFirstDeviceDownOwnsTheGesture) {
  struct Row {
    Device owner, intruder;
  };
  const Row rows[] = {{Device::mouse, Device::finger},
                      {Device::finger, Device::mouse},
                      {Device::mouse, Device::touch_made_mouse}};
  for (const Row& row : rows) {
    open();
    ASSERT_NE(app_, nullptr);
    dismiss_disclaimer();
    SCOPED_TRACE(std::string(name(row.owner)) + " holds, " + name(row.intruder) + " taps");
    frames(30);
    push(row.owner, true, label_x, row1);
    frames(1);
    tap(row.intruder, label_x, row0);
    push(row.owner, false, label_x, row1);
    frames(51);
    EXPECT_TRUE(near(pixel(bar_x, row0), berry));
    EXPECT_FALSE(near(pixel(bar_x, row0), floral_first));
  }
}

class SdlBack : public SdlApp, public testing::WithParamInterface<SDL_Keycode> {};

// The back key goes up one level; on the root it ends the app, which frees
// the breadcrumb and leaves the loop at once.
TEST_P(SdlBack, GoesUpAndEndsTheAppOnTheRoot) {
  frames(30);
  tap(Device::mouse, label_x, row1);
  frames(50);
  ASSERT_TRUE(near(pixel(bar_x, row0), berry));
  push_key(GetParam());
  frames(50);
  EXPECT_TRUE(near(pixel(bar_x, row0), floral));
  EXPECT_TRUE(near(pixel(bar_x, row1), fruity));
  EXPECT_EQ(common::globals(app_->game().world()).history->size(), 1u);
  EXPECT_FALSE(app_->game().ended());

  push_key(GetParam());
  frames(1);
  EXPECT_TRUE(app_->game().ended());
  EXPECT_FALSE(common::globals(app_->game().world()).history);
  app_->run();
}

INSTANTIATE_TEST_SUITE_P(Keys, SdlBack, testing::Values(SDLK_BACKSPACE, SDLK_AC_BACK),
                         [](const testing::TestParamInfo<SDL_Keycode>& row) {
                           return row.param == SDLK_BACKSPACE ? "backspace" : "ac_back";
                         });

class SdlDrag : public SdlApp, public testing::WithParamInterface<Device> {};

// Dragging the root list up moves it with the pointer, past its end; after
// the release it eases back to the end of its scroll range, and the release
// over a button opened nothing.
TEST_P(SdlDrag, ScrollsTheListAndSpringsBack) {
  frames(30);
  push(GetParam(), true, label_x, 600);
  frames(1);
  for (int y = 580; y >= 400; y -= 20) {
    push_motion(GetParam(), label_x, y);
    frames(1);
  }
  // 200 px up: FRUITY's bar, at 288 in the scene, shows at 88.
  EXPECT_NEAR(app_->game().world().view().view.y, 200, 1);  // window px round
  EXPECT_TRUE(near(pixel(bar_x, row1 - 200), fruity));
  EXPECT_TRUE(near(pixel(bar_x, row1 + 128 - 200), rt::Colour{235, 180, 15}))
      << "SOUR/FERMENTED's bar under FRUITY's";
  push(GetParam(), false, label_x, 400);
  frames(120);
  EXPECT_NEAR(app_->game().world().view().view.y, 64, 0.01);  // the root list's end
  EXPECT_TRUE(near(pixel(bar_x, row0 - 64), floral));
  EXPECT_EQ(common::globals(app_->game().world()).history->size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlDrag, testing::Values(Device::mouse, Device::finger),
                         [](const testing::TestParamInfo<Device>& row) { return name(row.param); });

class SdlWheel : public SdlApp, public testing::WithParamInterface<Device> {};

// To the wheel with a real click, a flick with the mouse or a finger, and back.
TEST_P(SdlWheel, SwitchesToTheWheelFlicksItAndComesBack) {
  frames(30);
  tap(Device::mouse, 24, 640);
  frames(23 + 24);  // the switch, then the wheel slides in
  auto* w = app_->game().world().first<wheel::controller_flavour_wheel_classic>();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->v_state, 1);

  // A flick downward on the right half turns the wheel clockwise.
  push(GetParam(), true, 300, 400);
  frames(1);
  for (int y = 450; y <= 650; y += 50) {
    push_motion(GetParam(), 300, y);
    frames(1);
  }
  push(GetParam(), false, 300, 650);
  frames(1);
  EXPECT_GT(w->v_flickvelocity, 0) << "the wheel coasts on, clockwise";
  EXPECT_LT(w->v_flickvelocity, 20);
  frames(12);
  const double turned = w->v_anglecurrent;
  EXPECT_LT(turned, -20);

  // What the screen shows near the rim is the segment that the drawn angle
  // has brought there: the attribute whose middle lies nearest the right.
  const std::vector<wheel::Segment> segments = wheel::wheel_segments();
  const wheel::Segment* shown = nullptr;
  double at = 0;
  for (const wheel::Segment& s : segments) {
    if (s.outer != wheel::rim_radius) continue;
    double a = std::remainder(s.mid() + turned, 360.0);
    if (!shown || std::abs(a) < std::abs(at)) {
      shown = &s;
      at = a;
    }
  }
  const double r = wheel::rim_radius - 5;
  const rt::Colour px = pixel(static_cast<int>(r * std::cos(at * M_PI / 180)),
                              static_cast<int>(640 - r * std::sin(at * M_PI / 180)));
  EXPECT_TRUE(near(px, shown->node->colour, 30)) << shown->node->label << " at " << at;

  // Stopped where it is (the coast would take seconds of software drawing),
  // a tap on an attribute's segment opens its card over the wheel, and
  // Escape puts it away.
  w->v_flickvelocity = 0;
  w->v_angle = w->v_anglecurrent;
  frames(1);
  const double still = w->v_anglecurrent;
  const wheel::Segment* read = nullptr;
  for (const wheel::Segment& s : segments)
    if (s.outer == wheel::rim_radius &&
        (!read || std::abs(std::remainder(s.mid() + still, 360.0)) <
                      std::abs(std::remainder(read->mid() + still, 360.0))))
      read = &s;
  const double mid = (read->inner + read->outer) / 2, dir = (read->mid() + still) * M_PI / 180;
  tap(GetParam(), mid * std::cos(dir), 640 - mid * std::sin(dir));
  frames(24);
  const auto* card = app_->game().world().first<tree::textbox>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->v_textbox_header, read->node->label);
  EXPECT_TRUE(near(pixel(360, 700), read->node->colour, 20)) << "the card in its colour";
  push_key(SDLK_ESCAPE);
  frames(24);
  EXPECT_EQ(app_->game().world().count<tree::textbox>(), 0u);
  EXPECT_FALSE(app_->game().ended());

  // Back to the tree: the root list, the breadcrumb "Home".
  tap(Device::mouse, 696, 640);
  frames(23 + 24);
  EXPECT_EQ(app_->game().world().scene().name, "rm_main");
  EXPECT_TRUE(near(pixel(bar_x, row0), floral));
  EXPECT_EQ(*common::globals(app_->game().world()).history, std::vector<std::string>{"Home"});
}

INSTANTIATE_TEST_SUITE_P(Devices, SdlWheel, testing::Values(Device::mouse, Device::finger),
                         [](const testing::TestParamInfo<Device>& row) { return name(row.param); });

// The search tab, then the language button under the hint, then Español:
// the choice is kept beside the release marker and the app asks to start
// again, which then speaks Spanish.
TEST_F(SdlApp, AChosenLanguageIsKeptAndTheNextLaunchSpeaksIt) {
  const auto node = [&](std::string_view label) -> const rt::SemanticNode* {
    for (const rt::SemanticNode& n : app_->game().semantics().nodes)
      if (n.label == label) return &n;
    return nullptr;
  };
  const auto tap_node = [&](std::string_view label) {
    const rt::SemanticNode* n = node(label);
    ASSERT_NE(n, nullptr) << label;
    tap(Device::mouse, (n->x0 + n->x1) / 2 - app_->game().draw_list().view_x,
        (n->y0 + n->y1) / 2 - app_->game().draw_list().view_y);
    frames(40);
  };
  frames(30);
  tap_node("Search flavours");
  ASSERT_TRUE(app_->game().search_open());
  tap_node("Language: English");
  ASSERT_NE(node("Español"), nullptr) << "the list of languages, each in its own name";
  ASSERT_NE(node("Tiếng Việt"), nullptr);
  tap_node("English");  // the one on: back to the hint
  EXPECT_NE(node("Language: English"), nullptr);
  EXPECT_TRUE(app_->language_wanted().empty());
  tap_node("Language: English");
  tap_node("Español");
  EXPECT_EQ(app_->language_wanted(), "es");
  app_.reset();

  const std::string path = std::string(getenv("XDG_DATA_HOME")) + "/flavour-tree/settings.ini";
  std::ifstream in(path);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text, "[version]\nnumber=120\n[language]\ncode=es\n")
      << "the marker reads as before, in this release and an older one";
  sdl::LanguageChoice choice;
  choice.settings_path = path;
  ASSERT_EQ(sdl::choose_language(choice), "es");
  ASSERT_TRUE(sdl::use_language("es"));
  rt::Assets spanish;
  ASSERT_TRUE(desktop_art::load_assets(spanish));
  art_ = &spanish;
  open();
  dismiss_disclaimer();
  frames(30);
  EXPECT_EQ(app_->game().semantics().title, "INICIO");
  EXPECT_NE(node("FRUTAL"), nullptr);
  app_.reset();
  ASSERT_TRUE(sdl::use_language("en"));
  art_ = &assets();
}

// Typing through SDL's text input, as any layout and its dead keys make it:
// a letter on the list opens the search with it, Backspace edits and on an
// empty field closes it, Escape closes it, Enter opens the first result.
TEST_F(SdlApp, TypingSearchesAndOpensWhatItFinds) {
  const auto typed = [&](const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(app_->window());
    std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  const auto title = [&] { return app_->game().semantics().title; };
  frames(30);
  typed("l");
  frames(2);
  ASSERT_TRUE(app_->game().search_open());
  typed("\u00e9");  // é, as a dead key and e make it
  frames(1);
  EXPECT_EQ(app_->game().search_query(), "l\u00e9");
  push_key(SDLK_BACKSPACE);  // é, both its bytes
  frames(1);
  EXPECT_EQ(app_->game().search_query(), "l");
  push_key(SDLK_BACKSPACE);
  frames(1);
  EXPECT_EQ(app_->game().search_query(), "");
  push_key(SDLK_BACKSPACE);  // still sliding in: it goes back the way it came
  frames(25);
  EXPECT_FALSE(app_->game().search_open());
  EXPECT_EQ(title(), "START");

  typed("lem");
  frames(2);
  typed("on");
  frames(25);
  EXPECT_EQ(app_->game().search_query(), "lemon");
  const std::vector<std::string> results = [&] {
    std::vector<std::string> out;
    for (const rt::SemanticNode& n : app_->game().semantics().nodes)
      if (n.role == rt::Role::button) out.emplace_back(n.label);
    return out;
  }();
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front(), "LEMON \u2014 FRUITY ~ CITRUS FRUIT");
  push_key(SDLK_RETURN);
  frames(80);
  EXPECT_FALSE(app_->game().search_open());
  EXPECT_EQ(title(), "START ~ FRUITY ~ CITRUS FRUIT ~ LEMON");
  push_key(SDLK_BACKSPACE);
  frames(60);
  EXPECT_EQ(title(), "START ~ FRUITY ~ CITRUS FRUIT") << "back climbs from there";
}

// The wheel zooms by the mouse wheel about the pointer, by - and Ctrl+plus
// about the middle, and by two real fingers spreading apart.
TEST_F(SdlApp, TheWheelZoomsByTheMouseWheelTheKeysAndTwoFingers) {
  frames(30);
  tap(Device::mouse, 24, 640);
  frames(23 + 24);
  auto* w = app_->game().world().first<wheel::controller_flavour_wheel_classic>();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(app_->game().wants_gestures());

  const SDL_FPoint at = app_->to_window(300, 500);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.windowID = SDL_GetWindowID(app_->window());
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = static_cast<Sint32>(at.x);
  e.wheel.mouseY = static_cast<Sint32>(at.y);
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  frames(25);
  EXPECT_NEAR(w->zoom.zoom(), 1.44, 1e-9) << "two notches in, a fifth each";
  EXPECT_NEAR(w->zoom.from_screen_x(300), 300, 1);  // the window's whole px
  EXPECT_NEAR(w->zoom.from_screen_y(500), 500, 1);
  int turned = 0;
  for (const rt::DrawCmd& c : app_->game().draw_list().cmds)
    turned += c.type == rt::CmdType::glyphs && c.rotation != 0;
  EXPECT_GT(turned, 10) << "the names set as turned text";

  // A key step is a cube root of three: one out is as far as 1x.
  push_key(SDLK_MINUS);
  frames(25);
  EXPECT_EQ(w->zoom.zoom(), 1);
  push_key(SDLK_EQUALS, KMOD_CTRL);
  frames(25);
  EXPECT_NEAR(w->zoom.zoom(), std::cbrt(3.0), 1e-9);
  push_key(SDLK_KP_MINUS);
  frames(25);
  EXPECT_EQ(w->zoom.zoom(), 1);

  // Two fingers 100 px apart spread to 200: twice the zoom.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(app_->window(), &ww, &wh);
  const auto finger = [&](Uint32 type, SDL_FingerID id, double x, double y) {
    const SDL_FPoint p = app_->to_window(x, y);
    SDL_Event f{};
    f.type = type;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = id;
    f.tfinger.x = p.x / ww;
    f.tfinger.y = p.y / wh;
    f.tfinger.pressure = 1;
    f.tfinger.windowID = SDL_GetWindowID(app_->window());
    ASSERT_EQ(SDL_PushEvent(&f), 1);
  };
  finger(SDL_FINGERDOWN, 7, 400, 600);
  finger(SDL_FINGERDOWN, 8, 400, 700);
  frames(1);
  finger(SDL_FINGERMOTION, 7, 400, 550);
  finger(SDL_FINGERMOTION, 8, 400, 750);
  frames(1);
  finger(SDL_FINGERUP, 8, 400, 750);
  finger(SDL_FINGERUP, 7, 400, 550);
  frames(2);
  EXPECT_NEAR(w->zoom.zoom(), 2, 0.02);
  EXPECT_NEAR(w->zoom.from_screen_y(650), 650, 1);
  EXPECT_EQ(w->v_angle, 0) << "a pinch does not turn the wheel";
}

// From an empty settings folder: the disclaimer over the dimmed screen, a
// real click on its card, the release notes after it, the marker on disk, and
// a second launch with the disclaimer only.
TEST_F(SdlApp, NoticesFromAnEmptySettingsFolder) {
  app_.reset();
  std::filesystem::remove_all(getenv("XDG_DATA_HOME"));
  const std::string settings = fresh_data_home() + "/flavour-tree/settings.ini";
  open();
  EXPECT_EQ(app_->settings().path(), settings);
  frames(59);
  const rt::Colour before = pixel(10, 50);
  frames(1 + 23);
  const auto quarter = [](rt::Colour c) {
    return rt::Colour{static_cast<std::uint8_t>(c.r / 4), static_cast<std::uint8_t>(c.g / 4),
                      static_cast<std::uint8_t>(c.b / 4)};
  };
  EXPECT_TRUE(near(pixel(10, 50), quarter(before), 3)) << "the frozen screen, dimmed";
  EXPECT_TRUE(near(pixel(360, 950), rt::c_white, 3)) << "the disclaimer's card";
  app_->wait_for_saves();  // written beside the frames, not before them
  EXPECT_NE(read_file(settings).find("number=120"), std::string::npos);

  tap(Device::mouse, 360, 900);
  frames(23 + 30 + 23);  // it leaves; half a second later the notes slide in
  EXPECT_TRUE(near(pixel(360, 950), rt::Colour{245, 195, 20}, 3)) << "the release notes' card";
  push_key(SDLK_ESCAPE);
  frames(24);
  EXPECT_TRUE(near(pixel(bar_x, row0), floral));

  open();  // the second launch: the disclaimer only
  EXPECT_EQ(app_->game().world().count<notices::whats_new>(), 0);
  EXPECT_EQ(app_->game().world().count<notices::disclaimer>(), 1);
}

// Keys alone, through SDL: the notices, down to BLACKBERRY's card and back,
// into the wheel and its keys, back to the lists, and out of the app. The
// focus ring shows in dark and light bands at the focused button's edge.
TEST_F(SdlApp, TheWholeAppByKeysAlone) {
  app_.reset();
  std::filesystem::remove_all(getenv("XDG_DATA_HOME"));
  fresh_data_home();
  open();
  frames(60 + 23);
  const auto title = [&] { return app_->game().semantics().title; };
  ASSERT_EQ(title(), "DISCLAIMER");
  push_key(SDLK_TAB);
  frames(1);
  push_key(SDLK_RETURN);
  frames(23 + 30 + 23 + 2);
  ASSERT_EQ(title(), "WHAT'S NEW");
  push_key(SDLK_SPACE);
  frames(70);
  ASSERT_EQ(title(), "START");
  EXPECT_TRUE(near(pixel(24 + 1, 108 + 1), rt::c_black, 3)) << "the ring's outer band";
  EXPECT_TRUE(near(pixel(24 + 4, 108 + 4), rt::c_white, 3)) << "its light band";
  EXPECT_TRUE(near(pixel(bar_x, row0), floral)) << "inside it the button as it was";

  push_key(SDLK_DOWN);
  frames(1);
  push_key(SDLK_KP_ENTER);
  frames(70);
  EXPECT_EQ(title(), "START ~ FRUITY");
  push_key(SDLK_RETURN);
  frames(70);
  push_key(SDLK_RETURN);
  frames(70);
  EXPECT_EQ(title(), "START ~ FRUITY ~ BERRY ~ BLACKBERRY");
  for (int i = 0; i < 3; ++i) {
    push_key(SDLK_BACKSPACE);
    frames(70);
  }
  EXPECT_EQ(title(), "START");

  push_key(SDLK_TAB, KMOD_LSHIFT);
  frames(1);
  push_key(SDLK_TAB, KMOD_LSHIFT);
  frames(1);
  push_key(SDLK_RETURN);
  frames(140);
  EXPECT_EQ(title(), "Flavour wheel");
  auto* w = app_->game().world().first<wheel::controller_flavour_wheel_classic>();
  ASSERT_NE(w, nullptr);
  push_key(SDLK_RIGHT);
  frames(1);
  EXPECT_NEAR(w->v_angle, -360.0 / 85, 1e-9);
  push_key(SDLK_HOME);
  frames(1);
  EXPECT_EQ(w->v_angle, 0);
  push_key(SDLK_TAB);  // the search's tab, then the way back
  frames(1);
  push_key(SDLK_TAB);
  frames(1);
  push_key(SDLK_RETURN);
  frames(140);
  EXPECT_EQ(title(), "Home");
  push_key(SDLK_BACKSPACE);
  frames(2);
  EXPECT_TRUE(app_->game().ended());
}

// What the process writes to stderr while it lives: the app's log.
class LogCapture {
 public:
  LogCapture() : file_(std::tmpfile()) {
    std::fflush(stderr);
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  ~LogCapture() {
    restore();
    std::fclose(file_);
  }
  // Everything written since, stderr given back.
  std::string text() {
    restore();
    std::rewind(file_);
    std::string out;
    for (int c; (c = std::fgetc(file_)) != EOF;) out += static_cast<char>(c);
    return out;
  }

 private:
  void restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    saved_ = -1;
  }
  std::FILE* file_;
  int saved_ = -1;
};

// A tap on the disclaimer's "privacy.html" opens the policy in the system's
// browser: the page, as the app carries it, written to the app's folder and
// named by an address that leads there whatever the folder is called. When
// it cannot be written, nothing opens, the log says why in one line, and
// the app goes on.
TEST_F(SdlApp, TheDisclaimersLinkOpensThePolicyInTheBrowser) {
  struct Case {
    const char* what;
    const char* home;  // the data folder, within the test's own
    bool in_the_way;   // a folder stands where the page goes
  };
  const Case cases[] = {
      {"the app's folder", "", false},
      {"a folder named with what an address reserves", "/a #b?c%d e", false},
      {"a folder in the page's place", "", true},
  };
  const std::string base = getenv("XDG_DATA_HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string home = base + c.home;
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/flavour-tree");
    write_file(home + "/flavour-tree/settings.ini", "[version]\nnumber=120\n");
    const std::string path = home + "/flavour-tree/privacy.html";
    std::filesystem::remove(path);  // an earlier case's page
    if (c.in_the_way) std::filesystem::create_directory(path);
    open();
    std::vector<std::string> opened;
    app_->open_url = [&](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    frames(60 + 24);
    const notices::disclaimer* d = app_->game().world().first<notices::disclaimer>();
    ASSERT_NE(d, nullptr);
    const rt::TextBox link = common::card_body_box(
        assets(), common::spr_textbox, {common::font_textbox_header, common::font_textbox_body},
        d->x, d->y, d->v_textbox_body, "privacy.html");
    LogCapture log;
    tap(Device::mouse, (link.x0 + link.x1) / 2, (link.y0 + link.y1) / 2);
    frames(5);
    const std::string said = log.text();
    if (c.in_the_way) {
      EXPECT_TRUE(opened.empty());
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_NE(said.find("flavour_tree: cannot open privacy.html: a folder stands at " + path),
                std::string::npos)
          << said;
      EXPECT_TRUE(std::filesystem::is_directory(path));
    } else {
      EXPECT_EQ(said, "");
      ASSERT_EQ(opened.size(), 1u);
      EXPECT_EQ(opened[0].rfind("file:///", 0), 0u) << opened[0];
      EXPECT_EQ(opened[0].find_first_of(" #?", 7), std::string::npos) << opened[0];
      const std::string named = decoded_path(opened[0]);
      EXPECT_EQ(named, path);
      const auto policy = app::embedded("privacy.html");
      EXPECT_EQ(read_file(named), std::string(policy.begin(), policy.end()));
      EXPECT_NE(read_file(named).find("<html"), std::string::npos);
      EXPECT_NE(read_file(named).find("release 120, build of the desktop app"), std::string::npos);
    }
    push_key(SDLK_ESCAPE);  // the card is still up: Escape puts it away
    frames(25);
    EXPECT_EQ(app_->game().world().first<notices::disclaimer>(), nullptr);
    app_.reset();
  }
  setenv("XDG_DATA_HOME", base.c_str(), 1);
}

// The disclaimer opening while the list is dragged up freezes the screen as
// it was: every pixel of the frozen copy is the last live frame's, dimmed to
// a quarter, down to the bottom edge.
TEST_F(SdlApp, ANoticeOverAScrolledListFreezesTheScreenAsItWas) {
  open();
  frames(30);
  push(Device::mouse, true, label_x, 1000);
  for (double y = 950; y >= 600; y -= 50) {
    frames(1);
    push_motion(Device::mouse, label_x, y);
  }
  frames(59 - 30 - 8);
  ASSERT_EQ(app_->game().frames(), 59u);
  ASSERT_GT(app_->game().draw_list().view_y, 300) << "dragged up";
  const sdl::Pixels live = app_->read_pixels();
  frames(2);  // the copy of frame 59, then the card just entering at the right
  const sdl::Pixels frozen = app_->read_pixels();
  for (int y = 8; y < 1280; y += 97)
    for (int x = 8; x < 660; x += 61) {
      const rt::Colour was = at(live, x, y), now = at(frozen, x, y);
      const rt::Colour quarter{static_cast<std::uint8_t>(was.r / 4),
                               static_cast<std::uint8_t>(was.g / 4),
                               static_cast<std::uint8_t>(was.b / 4)};
      EXPECT_TRUE(near(now, quarter, 3)) << "at " << x << "," << y;
    }
}

// A session recorded on the desktop from real SDL events replays to the same
// frames, draw list for draw list, on the headless platform and on the
// desktop itself, which is live again once the session has run out.
TEST_F(SdlApp, RecordsSessionsThatReplayToTheSameFrames) {
  rt::Session recorded;
  open({nullptr, &recorded});
  frames(30);
  tap(Device::mouse, label_x, row1);  // FRUITY
  frames(50);
  push(Device::finger, true, label_x, 900);
  frames(1);
  push_motion(Device::finger, label_x, 700);
  frames(1);
  push(Device::finger, false, label_x, 700);
  push_key(SDLK_ESCAPE);  // the disclaimer, now open
  frames(40);
  const std::uint64_t live = hash_;
  ASSERT_EQ(recorded.end, 124u);
  // Down, up, down, move, up, key: a key's release is no event of the app's.
  EXPECT_EQ(recorded.events.size(), 6u);
  EXPECT_EQ(recorded.settings, "[version]\nnumber=120\n");

  headless::Replay headless_run(recorded);
  headless_run.run();
  EXPECT_EQ(rt::hash_text(headless_run.hash()), rt::hash_text(live));

  open({&recorded, nullptr});
  push_key(SDLK_BACKSPACE);  // dropped: the session's input stands in for the host's
  frames(static_cast<int>(recorded.end));
  EXPECT_EQ(rt::hash_text(hash_), rt::hash_text(live));
  EXPECT_FALSE(app_->game().replaying());
  EXPECT_FALSE(app_->game().ended());
}

TEST_F(SdlApp, ClosingTheWindowEndsTheApp) {
  frames(5);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  app_->pump_events();
  ASSERT_TRUE(app_->game().ended());
  app_->run();  // an ended app's loop returns at once
}

// The renderer's reading of draw commands, through the core's own canvas.
TEST_F(SdlApp, DrawsCommandsWhereTheCoreMeansThem) {
  struct Probe {
    int x, y;
    rt::Colour want;
  };
  struct Row {
    const char* what;
    void (*draw)(rt::Canvas&);
    double view_y;
    std::vector<Probe> probes;
  };
  constexpr rt::Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  const rt::Colour dim{static_cast<std::uint8_t>(paper.r / 2),
                       static_cast<std::uint8_t>(paper.g / 2),
                       static_cast<std::uint8_t>(paper.b / 2)};
  // The tap-area sprite is a solid 672 x 104 box with its origin at (288, 52).
  const Row rows[] = {
      {"rect",
       [](rt::Canvas& c) {
         c.rect(10, 10, 110, 60, {255, 0, 0});
       },
       0,
       {{15, 15, red}, {108, 58, red}, {112, 30, paper}, {60, 62, paper}}},
      {"half-transparent rect",
       [](rt::Canvas& c) { c.rect(10, 10, 110, 60, rt::c_black, 0.5); },
       0,
       {{50, 30, dim}}},
      {"rect through a scrolled view",
       [](rt::Canvas& c) {
         c.rect(10, 1010, 60, 1060, {255, 0, 0});
       },
       1000,
       {{30, 30, red}, {30, 70, paper}}},
      {"circle",
       [](rt::Canvas& c) {
         c.circle(200, 200, 32, {0, 255, 0});
       },
       0,
       {{200, 200, green},
        {229, 200, green},
        {200, 171, green},
        {221, 221, green},
        {224, 224, paper}}},
      {"sprite",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 360, 400, 1, 1, 0, {0, 0, 255});
       },
       0,
       {{74, 400, blue}, {70, 400, paper}, {360, 350, blue}, {360, 346, paper}}},
      {"mirrored sprite",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 360, 400, -1, 1, 0, {0, 0, 255});
       },
       0,
       {{10, 400, blue}, {645, 400, blue}, {652, 400, paper}, {700, 400, paper}}},
      {"a line of text turned a quarter counterclockwise about a point",
       [](rt::Canvas& c) {
         // An I whose stem stands at x 464 to 476 unturned lies across
         // y 524 to 536 turned, left of the point it turns about.
         c.turned_line(common::font_wheel_bold + common::label_font_levels - 1, 360, 640, 90, 460,
                       640, "I", 1, {255, 0, 0});
       },
       0,
       {{337, 530, red}, {470, 617, paper}}},
      {"sprite turned a quarter counterclockwise",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 360, 640, 1, 1, 90, {0, 0, 255});
       },
       0,
       {{360, 300, blue}, {360, 900, blue}, {360, 1000, paper}, {420, 640, paper}}},
      {"half-transparent turned sprite, as the wheel's shadow",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 360, 640, 1, 1, 90, rt::c_black, 0.5);
       },
       0,
       {{360, 300, dim}, {420, 640, paper}}},
      {"a rounded bar over its shadow, as every list button",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button, 0, 364, 404, 1, 1, 0, rt::c_black, 0.5);
         c.sprite(common::spr_button, 0, 360, 400, 1, 1, 0, {0, 0, 255});
       },
       0,
       // The bar spans x 72 to 648, y 348 to 452, its corners rounded by 22 px;
       // its shadow shows past its lower edge and round its lower right corner.
       {{360, 400, blue}, {360, 454, dim}, {642, 446, dim}, {360, 460, paper}}},
      {"a bubble over a bar drawn before it, and one half under a bar drawn after it",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 360, 400, 1, 1, 0, {0, 0, 255});
         c.circle(200, 400, 30, {0, 255, 0});
         c.circle(200, 700, 30, {0, 255, 0});
         c.sprite(common::spr_button_mask, 0, 360, 730, 1, 1, 0, {0, 0, 255});
       },
       0,
       // The second bar spans y 678 to 782: the bubble's upper half is above it.
       {{200, 400, green}, {200, 675, green}, {200, 700, blue}, {200, 740, blue}}},
      {"a sprite turned 30 degrees over its turned shadow, as the wheel",
       [](rt::Canvas& c) {
         c.sprite(common::spr_button_mask, 0, 364, 644, 1, 1, 30, rt::c_black, 0.5);
         c.sprite(common::spr_button_mask, 0, 360, 640, 1, 1, 30, {0, 0, 255});
       },
       0,
       // Along the box 200 px, past its lower edge into the shadow, and past both.
       {{360, 640, blue}, {533, 540, blue}, {387, 687, dim}, {395, 701, paper}}},
      {"text",
       [](rt::Canvas& c) {
         rt::TextStyle s;
         s.halign = rt::HAlign::center;
         s.valign = rt::VAlign::middle;
         c.text(common::font_button, 300, 300, "I", s, {255, 0, 0});
       },
       0,
       {{300, 300, red}, {330, 300, paper}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    rt::DrawList list;
    list.view_y = row.view_y;
    rt::Canvas canvas(assets(), list);
    row.draw(canvas);
    app_->renderer().draw(list);
    for (const Probe& p : row.probes)
      EXPECT_TRUE(near(pixel(p.x, p.y), p.want, 16)) << "at (" << p.x << "," << p.y << ")";
  }
}

// A turned sprite shows what each frame asks, however little it changes:
// its colour, its angle, gone when not drawn, back when drawn again.
TEST_F(SdlApp, TurnedSpritesFollowEveryFrame) {
  constexpr rt::Colour red{255, 0, 0}, blue{0, 0, 255};
  struct Step {
    const char* what;
    float degrees;
    rt::Colour colour;
    bool drawn;
    rt::Colour at_533_540;  // 200 px along the box turned 30 degrees
  };
  const Step steps[] = {
      {"blue at 30", 30, blue, true, blue},        {"the same again", 30, blue, true, blue},
      {"red at 30", 30, red, true, red},           {"red at 120", 120, red, true, paper},
      {"not drawn", 30, red, false, paper},        {"red at 30 again", 30, red, true, red},
      {"a hair turned on", 30.5f, red, true, red},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    rt::DrawList list;
    rt::Canvas canvas(assets(), list);
    if (step.drawn)
      canvas.sprite(common::spr_button_mask, 0, 360, 640, 1, 1, step.degrees, step.colour);
    app_->renderer().draw(list);
    EXPECT_TRUE(near(pixel(533, 540), step.at_533_540, 16));
    EXPECT_TRUE(near(pixel(360, 640), step.drawn ? step.colour : paper, 16));
  }
}

// A sprite whose text the list gives as glyphs too (the wheel's names at
// rest): on a screen of more pixels than the art the GPU draws its plain art
// with the glyphs over it; at 1x, and by SDL's software renderer, the sprite
// is drawn as it is.
TEST_F(SdlApp, DrawsASpritesTextAsGlyphsOnTheGpuAbove1x) {
  constexpr rt::Colour red{255, 0, 0}, blue{0, 0, 255};
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(app_->window()), &info);
  const bool gpu = (info.flags & SDL_RENDERER_SOFTWARE) == 0;
  for (const int width : {720, 1080}) {
    SCOPED_TRACE(testing::Message() << width << " px across");
    SDL_SetWindowSize(app_->window(), width, width * 16 / 9);
    rt::DrawList list;
    list.finer_wanted = true;
    rt::Canvas canvas(assets(), list);
    // The tap area's box spans x 72 to 744, the bar's only to 648.
    canvas.sprite(common::spr_button_mask, 0, 360, 400, 1, 1, 0, blue);
    canvas.finer(common::spr_button, [&] {
      rt::TextStyle s;
      s.halign = rt::HAlign::center;
      s.valign = rt::VAlign::middle;
      canvas.text(common::font_button, 300, 400, "I", s, red);
    });
    ASSERT_EQ(list.finer.size(), 1u);
    app_->renderer().draw(list);
    const bool finer = gpu && width > 720;
    EXPECT_EQ(app_->renderer().draws_finer(), finer);
    EXPECT_TRUE(near(pixel(360, 360), blue));
    EXPECT_TRUE(near(pixel(700, 400), finer ? paper : blue));
    EXPECT_TRUE(near(pixel(300, 400), finer ? red : blue));
  }
}

// A sprite drawn scaled is filtered smoothly even when the same image is
// drawn on whole pixels later in the frame, which samples its nearest texels.
TEST_F(SdlApp, ASpriteScaledKeepsItsSmoothingBesideOneOnWholePixels) {
  const auto draw = [&](bool and_aligned) {
    rt::DrawList list;
    rt::Canvas canvas(assets(), list);
    canvas.sprite(common::spr_button_arrow, 0, 100.3, 300.6, 1.7, 1.7, 0, {0, 0, 255});
    if (and_aligned) canvas.sprite(common::spr_button_arrow, 0, 400, 900, 1, 1, 0, {0, 0, 255});
    app_->renderer().draw(list);
    return app_->read_pixels();
  };
  const sdl::Pixels alone = draw(false), beside = draw(true);
  int differing = 0, blended = 0;
  for (int y = 200; y < 420; ++y)
    for (int x = 500; x < 720; ++x) {
      const rt::Colour a = at(alone, x, y), b = at(beside, x, y);
      differing += a.r != b.r || a.g != b.g || a.b != b.b;
      blended += a.b > 10 && a.b < 245;
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(blended, 100) << "the scaled arrow's edges are smoothed";
}

// Where a profile across an edge, from 0 (the ground) to 1 (the ink), first
// crosses 10 % and then 90 %, interpolated between pixels: the edge's width
// in pixels. -1 when it does not start on the ground or never rises.
double edge_width(const std::vector<double>& t) {
  if (t.empty() || t[0] >= 0.1) return -1;
  double at10 = -1;
  for (std::size_t i = 1; i < t.size(); ++i) {
    const auto cross = [&](double level) {
      return static_cast<double>(i - 1) + (level - t[i - 1]) / (t[i] - t[i - 1]);
    };
    if (at10 < 0 && t[i] >= 0.1) at10 = cross(0.1);
    if (at10 >= 0 && t[i] >= 0.9) return cross(0.9) - at10;
  }
  return -1;
}

// The screen is drawn at the window's own pixels: the read-back frame is the
// window's size, and the stem of FLORAL's L on the first list is as sharp as
// the font rasterised directly at the window's scale, where drawing at 720 px
// and scaling would blur it by half as much again at 1.5x.
TEST_F(SdlApp, DrawsTextAtTheWindowsPixels) {
  struct Case {
    int w, h;
  };
  for (const Case& size : {Case{720, 1280}, Case{1080, 1920}, Case{1170, 2080}}) {
    SCOPED_TRACE(testing::Message() << size.w << " x " << size.h);
    window_w_ = size.w;
    window_h_ = size.h;
    open();
    dismiss_disclaimer();
    frames(30);
    const sdl::Pixels shot = app_->read_pixels();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(SDL_GetRenderer(app_->window()), &ow, &oh);
    ASSERT_EQ(ow, size.w);
    EXPECT_EQ(shot.width, ow);
    EXPECT_EQ(shot.height, oh);

    // FLORAL's label: the glyph command whose quads begin F, L.
    const rt::DrawList& list = app_->game().draw_list();
    const rt::Font& button = assets().fonts[common::font_button];
    const int f = button.glyph_index('F'), l = button.glyph_index('L');
    const rt::DrawCmd* label = nullptr;
    for (const rt::DrawCmd& c : list.cmds)
      if (c.type == rt::CmdType::glyphs && c.resource == common::font_button && c.count == 6 &&
          list.quads[c.first].glyph == f && list.quads[c.first + 1].glyph == l)
        label = &c;
    ASSERT_NE(label, nullptr);
    const rt::GlyphQuad& q = list.quads[label->first + 1];

    // The same font rasterised by stb_truetype at the window's scale.
    const double k = app_->renderer().scale();
    rt::Font font;
    ASSERT_TRUE(rt::load_font(app::embedded("Inter-SemiBold.otf"), 40 * k, "direct", font));
    const rt::Glyph& g = font.glyphs[static_cast<std::size_t>(l)];
    const int ox = static_cast<int>(std::lround((q.pen_x - list.view_x) * k) + g.x0);
    const int oy = static_cast<int>(std::lround((q.pen_y - list.view_y) * k) + g.y0);
    const int rows = static_cast<int>(g.y1 - g.y0), cols = static_cast<int>(g.x1 - g.x0);
    const int row = rows * 2 / 5;  // across the stem, above the foot
    const int u = static_cast<int>(std::lround(g.u0 * font.atlas_width));
    const int v = static_cast<int>(std::lround(g.v0 * font.atlas_height)) + row;

    // From two pixels left of the glyph's box to the middle of its stroke.
    std::vector<double> drawn, direct;
    const rt::Colour ground = SdlApp::at_device(shot, ox - 2, oy + row), ink = label->colour;
    const auto contrast = [&](rt::Colour p) {
      const int d[3] = {ground.r - ink.r, ground.g - ink.g, ground.b - ink.b};
      const int c = std::abs(d[0]) >= std::abs(d[1]) && std::abs(d[0]) >= std::abs(d[2]) ? 0
                    : std::abs(d[1]) >= std::abs(d[2])                                   ? 1
                                                                                         : 2;
      const int got[3] = {p.r, p.g, p.b}, from[3] = {ground.r, ground.g, ground.b};
      return static_cast<double>(from[c] - got[c]) / d[c];
    };
    for (int x = -2; x < cols / 2; ++x) {
      drawn.push_back(contrast(SdlApp::at_device(shot, ox + x, oy + row)));
      direct.push_back(
          x < 0 ? 0.0 : font.atlas[static_cast<std::size_t>(v) * font.atlas_width + u + x] / 255.0);
    }
    const double want = edge_width(direct), got = edge_width(drawn);
    ASSERT_GT(want, 0);
    EXPECT_GT(got, 0);
    EXPECT_LE(got, 1.15 * want) << "the stem's edge is " << got << " px, stb's " << want;
    std::printf("%d x %d: the L's stem edge %.2f px, stb_truetype's at %.3gx %.2f px\n", size.w,
                size.h, got, k, want);
  }
}

// Art resampled to the size the software renderer shows it at: the same
// size gives it back, half the size the mean of each four texels, and each
// frame of a stack is its own; a size that does not fit gives nothing.
TEST(Resample, SamplesEachFrameAtTheShownSize) {
  const std::vector<std::uint8_t> two_frames = {
      0,   0,   0,   0,   255, 255, 255, 255, 0,   0,   0,   0,   255, 255, 255, 255,  // frame 0
      100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,  // frame 1
  };
  EXPECT_EQ(sdl::resample(two_frames, 2, 2, 2, 2, 2), two_frames);
  const std::vector<std::uint8_t> halved = {128, 128, 128, 128, 100, 100, 100, 100};
  EXPECT_EQ(sdl::resample(two_frames, 2, 2, 2, 1, 1), halved);
  EXPECT_TRUE(sdl::resample(two_frames, 2, 2, 3, 1, 1).empty());
  EXPECT_TRUE(sdl::resample(two_frames, 2, 2, 2, 0, 1).empty());
}

// The largest wholly opaque rectangle of an image, whose part of a draw
// beneath it is left unmade.
TEST(OpaqueArea, IsTheLargestRectangleOfOpaquePixels) {
  struct Case {
    const char* what;
    int width, pitch;
    std::vector<const char*> rows;  // '#' opaque, '+' almost, '.' clear
    SDL_Rect want;
  };
  const Case cases[] = {
      {"all opaque", 4, 4, {"####", "####", "####"}, {0, 0, 4, 3}},
      {"rounded corners on a wide image: the band from top to bottom",
       5,
       5,
       {".###.", "#####", "#####", ".###."},
       {1, 0, 3, 4}},
      {"rounded corners on a tall image: the band from side to side",
       4,
       4,
       {".##.", "####", "####", "####", "####", ".##."},
       {0, 1, 4, 4}},
      {"almost opaque is not opaque", 3, 3, {"+++", "+#+", "+++"}, {1, 1, 1, 1}},
      {"nothing opaque", 2, 2, {"..", ".."}, {0, 0, 0, 0}},
      {"rows further apart than the image is wide", 3, 5, {"###", "#.#"}, {0, 0, 3, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::uint8_t> rgba(c.rows.size() * c.pitch * 4, 255);  // beyond width: opaque
    for (std::size_t y = 0; y < c.rows.size(); ++y)
      for (int x = 0; x < c.width; ++x)
        rgba[(y * c.pitch + x) * 4 + 3] = c.rows[y][x] == '#' ? 255 : c.rows[y][x] == '+' ? 254 : 0;
    const SDL_Rect got =
        sdl::largest_opaque_rect(rgba.data(), c.width, static_cast<int>(c.rows.size()), c.pitch);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

// The part of an image worth drawing: all but its wholly clear margin,
// keeping one clear pixel round what shows.
TEST(OpaqueArea, TheVisiblePartIsWhatIsNotClearAndAPixelMore) {
  struct Case {
    const char* what;
    std::vector<const char*> rows;  // '.' clear, anything else shows
    SDL_Rect want;
  };
  const Case cases[] = {
      {"a mark in the middle", {".....", ".....", "..#..", ".....", "....."}, {1, 1, 3, 3}},
      {"a faint mark at an edge", {"+....", ".....", "....."}, {0, 0, 2, 2}},
      {"nothing clear", {"##", "##"}, {0, 0, 2, 2}},
      {"all clear", {"...", "..."}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int w = static_cast<int>(std::strlen(c.rows[0]));
    std::vector<std::uint8_t> rgba(c.rows.size() * w * 4, 255);
    for (std::size_t y = 0; y < c.rows.size(); ++y)
      for (int x = 0; x < w; ++x)
        rgba[(y * w + x) * 4 + 3] = c.rows[y][x] == '.' ? 0 : c.rows[y][x] == '+' ? 1 : 255;
    const SDL_Rect got = sdl::visible_rect(rgba.data(), w, static_cast<int>(c.rows.size()), w);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.w, c.want.w);
    EXPECT_EQ(got.h, c.want.h);
  }
}

// The backdrop and its hundred bubbles go to the GPU as one batch.
TEST_F(SdlApp, DrawsTheBackgroundInOneCall) {
  rt::DrawList list;
  rt::Canvas canvas(assets(), list);
  canvas.rect(0, 0, 720, 1280, {200, 220, 250});
  for (int i = 0; i < 100; ++i) canvas.circle(7 * i, 12 * i, 8 + i % 25, {40, 60, 200}, 0.3);
  app_->renderer().draw(list);
  EXPECT_EQ(app_->renderer().draw_calls(), 1);
}

// A surface holds the frame drawn before the copy, and is gone after the GPU
// drops its render targets.
TEST_F(SdlApp, SurfacesCopyTheLastFrameUntilTheTargetsAreLost) {
  rt::DrawList list;
  rt::Canvas canvas(assets(), list);
  rt::Surfaces surfaces(list);
  canvas.rect(0, 0, 50, 50, {255, 0, 0});
  app_->renderer().draw(list);

  list = rt::DrawList{};
  const int id = surfaces.create(100, 100);
  surfaces.copy_last_frame(id);
  canvas.surface(id, 300, 300);
  app_->renderer().draw(list);
  EXPECT_TRUE(near(pixel(10, 10), paper));
  EXPECT_TRUE(near(pixel(310, 310), {255, 0, 0}));
  EXPECT_TRUE(near(pixel(370, 370), paper));

  app_->renderer().drop_targets();
  list = rt::DrawList{};
  canvas.rect(300, 300, 400, 400, {0, 255, 0});
  canvas.surface(id, 300, 300);
  app_->renderer().draw(list);
  EXPECT_TRUE(near(pixel(310, 310), {0, 255, 0}));
}

// SDL's reset events: lost targets are lost to the app too; after a device
// reset the art is uploaded again and the app draws as before.
TEST_F(SdlApp, SurvivesGpuResets) {
  rt::Surfaces& surfaces = app_->game().world().surfaces();
  const int id = surfaces.create(16, 16);
  frames(1);
  SDL_Event e{};
  e.type = SDL_RENDER_TARGETS_RESET;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  app_->pump_events();
  EXPECT_FALSE(surfaces.exists(id));

  e.type = SDL_RENDER_DEVICE_RESET;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  frames(30);
  EXPECT_TRUE(near(pixel(bar_x, row0), floral));
}

// A window resized to another scale has its frame and art made again for
// it, and the app's render targets are lost with them; one only widened
// (the same scale, letterboxed) keeps them.
TEST_F(SdlApp, AWindowResizedToAnotherScaleLosesItsTargets) {
  struct Case {
    int w, h;
    bool kept;
  };
  frames(30);  // the first list at rest
  for (const Case& c : {Case{800, 1280, true}, Case{1080, 1920, false}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    rt::Surfaces& surfaces = app_->game().world().surfaces();
    const int id = surfaces.create(16, 16);
    frames(1);
    SDL_SetWindowSize(app_->window(), c.w, c.h);
    frames(1);
    EXPECT_EQ(surfaces.exists(id), c.kept);
    EXPECT_EQ(app_->read_pixels().width, c.kept ? 720 : 1080);
    EXPECT_TRUE(near(pixel(bar_x, row0), floral));
  }
}

// The wheel's art made after the first frame: the wheel entered at once, then
// zoomed (its plain disc and its names' fonts), then again after a device
// reset (the pixels made anew, the first ones having gone to the GPU), is
// drawn just as from art loaded whole.
TEST_F(SdlApp, DrawsTheWheelsLateArtAsArtLoadedWhole) {
  const auto wheel_zoomed_reset = [&] {
    std::vector<std::vector<std::uint8_t>> shots;
    tap(Device::mouse, 24, 640);
    frames(23 + 24);
    shots.push_back(app_->read_pixels().rgba);
    push_key(SDLK_PLUS);
    frames(30);
    shots.push_back(app_->read_pixels().rgba);
    SDL_Event e{};
    e.type = SDL_RENDER_DEVICE_RESET;
    EXPECT_EQ(SDL_PushEvent(&e), 1);
    frames(2);
    shots.push_back(app_->read_pixels().rgba);
    return shots;
  };
  const auto whole = wheel_zoomed_reset();
  static rt::Assets late;  // outlives the app, whichever way the test ends
  ASSERT_TRUE(desktop_art::load_assets_for_gpu(late));
  art_ = &late;
  open();
  dismiss_disclaimer();
  const auto made_late = wheel_zoomed_reset();
  ASSERT_EQ(whole.size(), made_late.size());
  for (std::size_t i = 0; i < whole.size(); ++i)
    EXPECT_TRUE(whole[i] == made_late[i]) << "shot " << i << " differs";
}

// Late art goes to the GPU a big image a frame, but never after the frame
// that draws it: the plain wheel drawn first is uploaded first, the classic
// one the frame after.
TEST_F(SdlApp, UploadsTheLateArtAFrameDrawsBeforeTheRest) {
  static rt::Assets late;  // outlives the renderer, whichever way the test ends
  ASSERT_TRUE(desktop_art::load_assets_for_gpu(late));
  sdl::Renderer renderer(SDL_GetRenderer(app_->window()), late);
  ASSERT_TRUE(renderer.init(720, 1280));
  late.platform_art->finish();
  renderer.queue_missing();
  rt::DrawList list;
  rt::Canvas(late, list).sprite(common::spr_flavour_wheel_plain, 0, 360, 640);
  EXPECT_FALSE(renderer.upload_queued(list)) << "the classic wheel waits a frame";
  renderer.draw(list);
  sdl::Pixels px;
  ASSERT_TRUE(renderer.read_pixels(px));
  EXPECT_FALSE(near(at(px, 360, 640), paper, 3)) << "the plain wheel is drawn";
  EXPECT_TRUE(renderer.upload_queued(list));
}

// The window's icon is the app's own round icon: clear at the corners, the
// disc's warm brown at the edge.
// Asked to draw with SDL's software renderer, the app puts its frames on
// screen without any GL driver: none is loaded.
TEST(SdlWindow, TheSoftwareRendererLoadsNoGlDriver) {
  const auto loaded_gl = [] {
    std::string gl;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
          const std::string name = info->dlpi_name ? info->dlpi_name : "";
          for (const char* driver : {"libGL", "libEGL", "_dri.so"})
            if (name.find(driver) != std::string::npos)
              *static_cast<std::string*>(out) += name + " ";
          return 0;
        },
        &gl);
    return gl;
  };
  if (!loaded_gl().empty()) GTEST_SKIP() << "an earlier test in this process loaded GL";
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  char home[] = "/tmp/ft-software-XXXXXX";
  ASSERT_NE(mkdtemp(home), nullptr);
  setenv("XDG_DATA_HOME", home, 1);
  {
    sdl::OpenFailure failure;
    const auto app = sdl::Platform::open(assets(), 1, &failure);
    ASSERT_NE(app, nullptr) << failure.message;
    for (int i = 0; i < 3; ++i) {
      app->pump_events();
      app->run_frame();
    }
    EXPECT_EQ(loaded_gl(), "");
  }
  std::filesystem::remove_all(home);
}

TEST(SdlWindow, CarriesTheAppIcon) {
  SDL_Surface* icon = sdl::load_window_icon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 128);
  EXPECT_EQ(icon->h, 128);
  const auto at = [&](int x, int y) {
    Uint8 r = 0, g = 0, b = 0, a = 0;
    const auto* row = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), icon->format, &r, &g, &b, &a);
    return std::array<int, 4>{r, g, b, a};
  };
  EXPECT_EQ(at(1, 1)[3], 0);
  const auto rim = at(64, 5);  // the outer ring, #7a3b22
  EXPECT_EQ(rim[3], 255);
  EXPECT_TRUE(near({static_cast<std::uint8_t>(rim[0]), static_cast<std::uint8_t>(rim[1]),
                    static_cast<std::uint8_t>(rim[2])},
                   {0x7a, 0x3b, 0x22}));
  SDL_FreeSurface(icon);
}

TEST(SdlWindow, SizesAndPlaces) {
  struct Parse {
    const char* text;
    double w, h;  // 0: malformed
  };
  for (const Parse& p :
       {Parse{"1080x1920", 1080, 1920}, Parse{"1440X3120", 1440, 3120}, Parse{"1080x", 0, 0},
        Parse{"x1920", 0, 0}, Parse{"0x100", 0, 0}, Parse{"-5x10", 0, 0}, Parse{"10x10x", 0, 0},
        Parse{" 10x10", 0, 0}, Parse{"big", 0, 0}}) {
    SCOPED_TRACE(p.text);
    const auto size = sdl::parse_size(p.text);
    ASSERT_EQ(size.has_value(), p.w > 0);
    if (size) {
      EXPECT_EQ(size->w, p.w);
      EXPECT_EQ(size->h, p.h);
    }
  }

  // The display the app sees, and what it says about FLAVOUR_TREE_DISPLAY.
  struct Choice {
    int desktop_w, desktop_h;
    const char* setting;
    double w, h;
    bool emulated;
    const char* note;  // "" when nothing is said
  };
  for (const Choice& c : {
           Choice{1920, 1080, nullptr, 1080, 1920, true, ""},
           Choice{1920, 1080, "", 1080, 1920, true, ""},
           Choice{1920, 1080, "1080x2400", 1080, 2400, true, ""},
           Choice{1000, 1000, "1000x1000", 1000, 1000, true, ""},  // square is not landscape
           Choice{1920, 1080, "320x16384", 320, 16384, true, ""},
           Choice{1920, 1080, "big", 1080, 1920, true,
                  "FLAVOUR_TREE_DISPLAY=big is not WIDTHxHEIGHT; emulating 1080x1920"},
           Choice{1920, 1080, "2400x1080", 1080, 1920, true,
                  "FLAVOUR_TREE_DISPLAY=2400x1080 is wider than tall, and the app is portrait; "
                  "emulating 1080x1920"},
           Choice{1920, 1080, "319x640", 1080, 1920, true,
                  "FLAVOUR_TREE_DISPLAY=319x640 is narrower than 320 px; emulating 1080x1920"},
           Choice{1920, 1080, "1080x16385", 1080, 1920, true,
                  "FLAVOUR_TREE_DISPLAY=1080x16385 is taller than 16384 px; emulating 1080x1920"},
           Choice{1920, 1080, "99999999999x1", 1080, 1920, true,
                  "FLAVOUR_TREE_DISPLAY=99999999999x1 is not WIDTHxHEIGHT; emulating 1080x1920"},
           Choice{1200, 1920, nullptr, 1200, 1920, false, ""},
           Choice{1200, 1920, "2400x1080", 1200, 1920, false,
                  "FLAVOUR_TREE_DISPLAY is ignored: this monitor is portrait (1200x1920), and "
                  "the app takes its shape"},
       }) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    const sdl::DisplayChoice got = sdl::choose_display(c.desktop_w, c.desktop_h, c.setting);
    EXPECT_EQ(got.display.w, c.w);
    EXPECT_EQ(got.display.h, c.h);
    EXPECT_EQ(got.emulated, c.emulated);
    EXPECT_EQ(got.note, c.note);
  }
  // Outside text of any length is quoted cut short.
  const std::string long_setting(300, '9');
  EXPECT_LT(sdl::choose_display(1920, 1080, long_setting.c_str()).note.size(), 120u);

  struct Fit {
    sdl::Box wanted, usable, want;
  };
  for (const Fit& f : {
           Fit{{180, 320, 720, 1280}, {0, 0, 1080, 1920}, {180, 320, 720, 1280}},
           // Too tall for a landscape desktop under a 40 px panel: same shape, centred.
           Fit{{600, -100, 720, 1280}, {0, 40, 1920, 1040}, {667, 40, 585, 1040}},
           // Small enough but partly off the usable area: centred, not shrunk.
           Fit{{1000, 0, 720, 1280}, {0, 0, 1080, 1920}, {180, 320, 720, 1280}},
       }) {
    const sdl::Box b = sdl::fit_window(f.wanted, f.usable);
    EXPECT_EQ(b.x, f.want.x);
    EXPECT_EQ(b.y, f.want.y);
    EXPECT_EQ(b.w, f.want.w);
    EXPECT_EQ(b.h, f.want.h);
  }
}

}  // namespace
