#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/embedded.h"
#include "platform/sdl/page_file.h"
#include "platform/sdl/sdl_display.h"
#include "platform/sdl/window_icon.h"
#include "runtime/utf8.h"

namespace sdl {

namespace {

// The app's code for a key, -1 for a key the app has no use for.
int key_code(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      return rt::key_back;
    case SDLK_ESCAPE:
      return rt::key_escape;
    case SDLK_TAB:
      return k.mod & KMOD_SHIFT ? rt::key_tab_back : rt::key_tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return rt::key_enter;
    case SDLK_SPACE:
      return rt::key_space;
    case SDLK_HOME:
      return rt::key_home;
    case SDLK_LEFT:
      return rt::key_left;
    case SDLK_UP:
      return rt::key_up;
    case SDLK_RIGHT:
      return rt::key_right;
    case SDLK_DOWN:
      return rt::key_down;
    // Ctrl+plus and Ctrl+minus zoom too, as they do in most programs.
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return rt::key_zoom_in;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return rt::key_zoom_out;
    default:
      return -1;
  }
}

// On Linux a window needs an X or Wayland display named in the environment.
// Checked before SDL starts: its Wayland probe complains on stderr about
// unrelated settings when there is none.
bool display_named() {
#if defined(__linux__) && !defined(__ANDROID__)
  const auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
    SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
    return false;
  }
#endif
  return true;
}

// SDL falls back to a window-less driver when it finds no display; only a
// run that asks for one by name (SDL_VIDEODRIVER) gets it.
bool display_chosen() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (driver != "offscreen" && driver != "dummy") return true;
  const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (asked && std::string_view(asked).find(driver) != std::string_view::npos) return true;
  SDL_SetError("SDL found no display and fell back to its %s driver", SDL_GetCurrentVideoDriver());
  return false;
}

// Real time since start, in whole microseconds, without overflow on long runs.
std::int64_t elapsed_us(std::uint64_t start) {
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t ticks = SDL_GetPerformanceCounter() - start;
  return static_cast<std::int64_t>(ticks / freq * 1000000 + ticks % freq * 1000000 / freq);
}

}  // namespace

std::unique_ptr<Platform> Platform::open(const rt::Assets& assets, std::uint64_t seed,
                                         OpenFailure* failure, const SessionOptions& session) {
  std::unique_ptr<Platform> p(new Platform());
  p->open_url = [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; };
  const OpenError kind = p->start(assets, seed, session);
  if (kind == OpenError::none) return p;
  if (failure) *failure = {kind, SDL_GetError()};
  return nullptr;
}

Platform::~Platform() {
  if (finding_atspi_.valid()) finding_atspi_.wait();
  atspi_.reset();
  renderer_.reset();
  if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (sdl_started_) SDL_Quit();
}

OpenError Platform::start(const rt::Assets& assets, std::uint64_t seed,
                          const SessionOptions& session) {
  assets_ = &assets;
  // One gesture comes from one device: touch and mouse never stand in for
  // each other. The phone's back button reaches the app instead of quitting.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL queues draws whichever render driver is named, as it does for its own choice.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  // Mesa's CPU rasteriser (no GPU driver) wakes a thread for every core on
  // each of the app's small frames and spends more waking them than they
  // save: one beside the app's own draws a frame in time at a third of the
  // CPU. GPU drivers ignore it; a user's own setting stands.
  setenv("LP_NUM_THREADS", "1", 0);
  // Asked to draw with SDL's software renderer, the window shows its frames
  // through its own memory: otherwise SDL would put them on screen through
  // OpenGL, loading the GL driver (on Mesa, its shader compiler too) that
  // the choice was made to do without. A user's own setting stands.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && SDL_strcasecmp(driver, "software") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (!display_named()) return OpenError::no_display;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return OpenError::no_display;
  sdl_started_ = true;
  if (!display_chosen()) return OpenError::no_display;

  // Hidden until placed: its display decides the size the app sees.
  window_ =
      SDL_CreateWindow("Flavour Tree", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360, 640,
                       SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) return OpenError::window;
  if (SDL_Surface* icon = load_window_icon()) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(index, &mode) != 0) return OpenError::no_display;
  const std::string folder = settings_folder();
  settings_ = std::make_unique<FileSettings>(folder.empty() ? "" : folder + "settings.ini");
  saves_ = std::make_unique<BackgroundSaves>(*settings_);
  if (const rt::Session* replay = session.replay) {
    // The recorded phone, centred like an emulated one.
    emulated_ = true;
    if (replay->settings) replay_settings_.save(*replay->settings);
    game_.emplace(assets, app::launch_of(*replay, &replay_settings_));
    game_->replay(*replay);
  } else {
    const DisplayChoice choice = choose_display(mode.w, mode.h, std::getenv(display_variable));
    if (!choice.note.empty()) std::fprintf(stderr, "flavour_tree: %s\n", choice.note.c_str());
    emulated_ = choice.emulated;
    game_.emplace(assets, app::Launch{choice.display.w, choice.display.h, seed, saves_.get(),
                                      session.reduced_motion, session.open});
  }
  if (session.record) game_->record(*session.record);
  game_->start();

  // Placed before the renderer starts, which makes its art for the window's
  // pixels.
  place_window();
  sdl_renderer_ =
      SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  // SDL's software renderer has no vsync; it still draws every frame right.
  if (!sdl_renderer_) sdl_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!sdl_renderer_) return OpenError::renderer;
  const rt::DisplayRequest& req = game_->display_request();
  renderer_ = std::make_unique<Renderer>(sdl_renderer_, assets);
  if (!renderer_->init(static_cast<int>(std::lround(req.surface_w)), req.surface_h))
    return OpenError::textures;
  SDL_ShowWindow(window_);
  // Finding the accessibility bus takes round trips over D-Bus, up to its
  // budget: it goes on beside the first frames instead of before them.
  if (AtspiBridge::bus_named())
    finding_atspi_ = std::async(std::launch::async, [] { return AtspiBridge::connect(); });
  return OpenError::none;
}

// The size the app asks for; on a desktop too small for it, the largest box of
// that shape that fits the usable area. An emulated phone's own position means
// nothing on this desktop, so its window is centred.
void Platform::place_window() {
  const rt::DisplayRequest& req = game_->display_request();
  const int index = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect bounds{}, usable{};
  SDL_GetDisplayBounds(index, &bounds);
  if (SDL_GetDisplayUsableBounds(index, &usable) != 0) usable = bounds;

  Box wanted{0, 0, static_cast<int>(std::lround(req.window_w)),
             static_cast<int>(std::lround(req.window_h))};
  if (wanted.w <= 0 || wanted.h <= 0) {
    wanted.w = static_cast<int>(std::lround(req.surface_w));
    wanted.h = static_cast<int>(std::ceil(req.surface_h));
  }
  if (emulated_) {
    wanted.x = usable.x + (usable.w - wanted.w) / 2;
    wanted.y = usable.y + (usable.h - wanted.h) / 2;
  } else {
    wanted.x = bounds.x + static_cast<int>(std::lround(req.window_x));
    wanted.y = bounds.y + static_cast<int>(std::lround(req.window_y));
  }
  const Box b = fit_window(wanted, {usable.x, usable.y, usable.w, usable.h});
  SDL_SetWindowSize(window_, b.w, b.h);
  SDL_SetWindowPosition(window_, b.x, b.y);
}

void Platform::run() {
  const std::uint64_t start = SDL_GetPerformanceCounter();
  std::int64_t counted_us = 0;
  while (!game_->ended() && game_->language_wanted().empty()) {
    pump_events();
    if (game_->ended()) break;
    const std::int64_t now_us = elapsed_us(start);
    const int due = clock_.advance(now_us - counted_us);
    counted_us = now_us;
    for (int i = 0; i < due && !game_->ended() && game_->language_wanted().empty(); ++i)
      step_and_draw();
    if (game_->ended()) break;
    if (due > 0) {
      renderer_->present();
      presented();
    } else {
      // Nothing due: sleep until the next frame or the next event.
      const auto ms = static_cast<int>((clock_.until_next_us() + 999) / 1000);
      SDL_WaitEventTimeout(nullptr, ms);
    }
  }
}

void Platform::pump_events() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

void Platform::run_frame() {
  step_and_draw();
  if (game_->ended()) return;
  renderer_->present();
  presented();
}

// The art the first screens do without is made once they are shown.
void Platform::presented() {
  if (assets_->platform_art) assets_->platform_art->start();
  renderer_->start_late_art();
}

// Late art is taken in once made (or once a scene that shows it has waited
// for it) and uploaded over the next frames, what a frame draws before it.
void Platform::place_late_art() {
  const std::shared_ptr<rt::PlatformArt>& late = assets_->platform_art;
  if (!late || late_placed_) return;
  if (!late_queued_) {
    if (!late->finished() && !late->ready()) return;
    late->finish();
    renderer_->queue_missing();
    late_queued_ = true;
  }
  late_placed_ = renderer_->upload_queued(game_->draw_list());
}

// Every logical frame is drawn, presented or not: the frame's surface must
// hold the previous frame for the next frame's copies. A window resized to
// another scale has its art made again first, and the app's render targets
// with it.
void Platform::step_and_draw() {
  if (renderer_->fit_output()) game_->surfaces_lost();
  // The wheel's names at rest come as text too while the renderer draws
  // them sharper than its image holds them.
  game_->world().draw_list().finer_wanted = renderer_->draws_finer();
  game_->frame();
  follow_text_input();
  const std::string_view page = game_->page_to_open();
  if (!page.empty() && page == opened_ahead_)
    opened_ahead_.clear();
  else if (!page.empty())
    open_page(page);
  else if (game_->frames() > ahead_until_)
    opened_ahead_.clear();
  if (game_->ended()) return;
  place_late_art();
  renderer_->draw(game_->draw_list());
  if (finding_atspi_.valid() &&
      finding_atspi_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    take_atspi(finding_atspi_.get());
  if (atspi_) atspi_->update(*game_, placement());
}

// A reader's activation of a link opens its page at once, so that its
// answer says whether the page opened; the frames that then run the tap
// ask for the page again, and it is not opened twice.
void Platform::take_atspi(std::unique_ptr<AtspiBridge> bridge) {
  atspi_ = std::move(bridge);
  if (atspi_) atspi_->open_page_due = [this] { return open_page_due(); };
}

bool Platform::open_page_due() {
  // The tap lifts two frames on; a few more are to spare.
  constexpr std::uint64_t ahead_frames = 8;
  const std::string_view page = game_->page_due();
  if (page.empty()) return true;
  opened_ahead_.assign(page);
  ahead_until_ = game_->frames() + ahead_frames;
  return open_page(opened_ahead_);
}

// The letterbox as a reader's geometry needs it: the logical screen's origin
// and scale in window coordinates, and the window on the screen.
AtspiBridge::Placement Platform::placement() const {
  AtspiBridge::Placement p;
  const SDL_FPoint o = to_window(0, 0), x = to_window(1, 0), y = to_window(0, 1);
  p.x0 = o.x;
  p.y0 = o.y;
  p.sx = x.x - o.x;
  p.sy = y.y - o.y;
  SDL_GetWindowPosition(window_, &p.window_x, &p.window_y);
  SDL_GetWindowSize(window_, &p.window_w, &p.window_h);
  p.active = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
  return p;
}

void Platform::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      game_->close();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (owner_ != (down ? Owner::none : Owner::mouse)) break;
      owner_ = down ? Owner::mouse : Owner::none;
      const SDL_FPoint p = to_logical(static_cast<float>(b.x), static_cast<float>(b.y));
      pointer(down ? rt::InputEvent::down : rt::InputEvent::up, p);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::finger) break;
      const SDL_FPoint p =
          to_logical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      pointer(rt::InputEvent::move, p);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& t = e.tfinger;
      if (t.touchId == SDL_MOUSE_TOUCHID) break;
      if (second_finger(e)) break;
      if (e.type == SDL_FINGERDOWN) {
        if (owner_ != Owner::none) break;
        owner_ = Owner::finger;
        touch_ = t.touchId;
        finger_ = t.fingerId;
      } else if (owner_ != Owner::finger || t.touchId != touch_ || t.fingerId != finger_) {
        break;
      }
      // Touch positions are fractions of the window.
      int ww = 0, wh = 0;
      SDL_GetWindowSize(window_, &ww, &wh);
      const SDL_FPoint p = to_logical(t.x * ww, t.y * wh);
      if (e.type == SDL_FINGERDOWN) pointer(rt::InputEvent::down, p);
      if (e.type == SDL_FINGERMOTION) pointer(rt::InputEvent::move, p);
      if (e.type == SDL_FINGERUP) {
        owner_ = Owner::none;
        pointer(rt::InputEvent::up, p);
      }
      break;
    }
    case SDL_MOUSEWHEEL: {
      // A notch in zooms by a fifth, about the mouse pointer.
      const float notches =
          e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
      const double factor = std::pow(1.2, static_cast<double>(notches));
      const auto permille = static_cast<int>(std::clamp(std::lround(factor * 1000),
                                                        static_cast<long>(rt::zoom_min_permille),
                                                        static_cast<long>(rt::zoom_max_permille)));
      if (permille == 1000) break;
      const SDL_FPoint p =
          to_logical(static_cast<float>(e.wheel.mouseX), static_cast<float>(e.wheel.mouseY));
      game_->input({rt::InputEvent::zoom, 0, p.x, p.y, permille});
      break;
    }
    case SDL_TEXTINPUT:
      typed(e.text.text);
      break;
    case SDL_KEYDOWN: {
      if (e.key.repeat) break;
      const int code = key_code(e.key.keysym);
      if (code >= 0) game_->input({rt::InputEvent::key, 0, 0, 0, code});
      break;
    }
    case SDL_RENDER_TARGETS_RESET:
      renderer_->drop_targets();
      game_->surfaces_lost();
      break;
    case SDL_RENDER_DEVICE_RESET:
      renderer_->reset_device();
      game_->surfaces_lost();
      break;
    default:
      break;
  }
}

// The app's pages are files compiled into it: the page is written to the
// app's own folder, fresh each time, and opened there in the system's
// browser. A name that is no such file opens nothing. False, said once in
// the log, when the page cannot be written or the browser started.
bool Platform::open_page(std::string_view page) {
  const auto bytes = app::embedded(page);
  if (bytes.empty() || page.find('/') != std::string_view::npos) return false;
  const std::string name(page);
  const std::string folder = settings_folder();
  if (folder.empty()) {
    std::fprintf(stderr, "flavour_tree: cannot open %s: there is no folder to write it in (%s)\n",
                 name.c_str(), SDL_GetError());
    return false;
  }
  const std::string path = folder + name;
  std::string why;
  if (!write_page(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, why)) {
    std::fprintf(stderr, "flavour_tree: cannot open %s: %s\n", name.c_str(), why.c_str());
    return false;
  }
  const std::string url = file_url(path);
  SDL_ClearError();  // what is said then is the opener's own
  if (!open_url || !open_url(url)) {
    const char* error = SDL_GetError();
    std::fprintf(stderr, "flavour_tree: cannot open %s in the system's browser%s%s\n", url.c_str(),
                 *error ? ": " : "", error);
    return false;
  }
  return true;
}

// A second finger on the same screen while the first is down is device 1,
// for the wheel's pinch, until it lifts; a third is ignored. True when the
// event was that finger's (or another one the app does not follow).
bool Platform::second_finger(const SDL_Event& e) {
  const SDL_TouchFingerEvent& t = e.tfinger;
  const bool first = owner_ == Owner::finger && t.touchId == touch_ && t.fingerId == finger_;
  if (first) return false;
  if (e.type == SDL_FINGERDOWN) {
    if (owner_ == Owner::none) return false;  // it becomes the first
    if (second_ || owner_ != Owner::finger || t.touchId != touch_) return true;
    second_ = true;
    second_id_ = t.fingerId;
  } else if (!second_ || t.touchId != touch_ || t.fingerId != second_id_) {
    return true;
  }
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const SDL_FPoint p = to_logical(t.x * ww, t.y * wh);
  const auto kind = e.type == SDL_FINGERDOWN     ? rt::InputEvent::down
                    : e.type == SDL_FINGERMOTION ? rt::InputEvent::move
                                                 : rt::InputEvent::up;
  if (kind == rt::InputEvent::up) second_ = false;
  game_->input({kind, 1, p.x, p.y});
  return true;
}

// A keyboard takes text all the time, so typing a letter on a list opens
// the search; a screen keyboard comes up only while the search is open.
void Platform::follow_text_input() {
  const bool wanted = !SDL_HasScreenKeyboardSupport() || game_->search_open();
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }
}

// Text as the keyboard layout and its dead keys made it, UTF-8: a text
// event a character.
void Platform::typed(const char* utf8) {
  const std::string_view text(utf8);
  for (std::size_t i = 0; i < text.size();) {
    const auto code = static_cast<int>(rt::utf8_next(text, i));
    if (rt::typable(code)) game_->input({rt::InputEvent::text, 0, 0, 0, code});
  }
}

// The gesture's owner, mouse or finger, is the app's pointer device 0.
void Platform::pointer(rt::InputEvent::Kind kind, SDL_FPoint at) {
  game_->input({kind, 0, at.x, at.y});
}

SDL_FPoint Platform::to_logical(float window_x, float window_y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &ow, &oh);
  const Letterbox box = renderer_->letterbox();
  if (box.scale <= 0) return {0, 0};  // a minimised window shows nothing
  const float px = ww > 0 ? window_x * ow / ww : window_x;
  const float py = wh > 0 ? window_y * oh / wh : window_y;
  return {(px - box.x) / box.scale, (py - box.y) / box.scale};
}

SDL_FPoint Platform::to_window(double x, double y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(sdl_renderer_, &ow, &oh);
  const Letterbox box = renderer_->letterbox();
  const float px = box.x + static_cast<float>(x) * box.scale;
  const float py = box.y + static_cast<float>(y) * box.scale;
  return {ow > 0 ? px * ww / ow : px, oh > 0 ? py * wh / oh : py};
}

const AtspiBridge* Platform::atspi() {
  if (finding_atspi_.valid()) take_atspi(finding_atspi_.get());
  return atspi_.get();
}

Pixels Platform::read_pixels() {
  Pixels p;
  renderer_->read_pixels(p);
  return p;
}

std::string settings_folder() {
  char* path = SDL_GetPrefPath("", "flavour-tree");
  if (!path) return {};
  std::string folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace sdl
