// Writes what the desktop app shows to a PNG: the real SDL platform on SDL's
// offscreen video driver, optionally tapped along a path of logical points.
//
//   ft_screenshot OUT.png [STEP ...]
//
// The app settles for 40 frames, then runs the steps in order:
//   X,Y      a mouse tap at a logical point, then 50 frames;
//   back     the Backspace key, then 50 frames;
//   X,Y>Y2   a press at X,Y and a drag to X,Y2 at 10 px a frame, still held
//            when the picture is taken (so it belongs last).
//   wait:N   N frames, a whole number up to 3600 (a minute of the app's time).
// FLAVOUR_TREE_DISPLAY picks the emulated display as in the app. Every run is
// a first launch with settings of its own, in a temporary folder, so the
// user's own settings are never read or written.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/assets.h"
#include "platform/sdl/sdl_platform.h"

namespace {

struct Point {
  double x = 0, y = 0;
};

enum class Action { tap, back, drag, wait };
struct Step {
  Action action = Action::tap;
  Point at;
  double to_y = 0;  // where a drag ends
};

constexpr double max_wait = 3600;

constexpr const char* usage =
    "usage: ft_screenshot OUT.png [STEP ...]\n"
    "\n"
    "Draws a first launch of Flavour Tree without a window and writes the\n"
    "logical screen to OUT.png. The app settles for 40 frames, then runs the\n"
    "steps in order (positions in logical px, 720 wide):\n"
    "  X,Y      tap at X,Y, then 50 frames\n"
    "  back     the back key, then 50 frames\n"
    "  X,Y>Y2   press at X,Y and drag to X,Y2, still held for the picture\n"
    "  wait:N   N frames (0 to 3600)\n"
    "FLAVOUR_TREE_DISPLAY=WIDTHxHEIGHT picks the emulated phone.\n";

// A number of sane size: positions become whole window pixels.
bool parse_number(const char*& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  if (end == text || !std::isfinite(out) || std::abs(out) > 1e6) return false;
  text = end;
  return true;
}

bool parse_step(const char* text, Step& out) {
  if (std::string(text) == "back") {
    out.action = Action::back;
    return true;
  }
  if (std::string(text).rfind("wait:", 0) == 0) {
    text += 5;
    out.action = Action::wait;
    return parse_number(text, out.to_y) && *text == '\0' && out.to_y >= 0 && out.to_y <= max_wait &&
           out.to_y == std::floor(out.to_y);
  }
  if (!parse_number(text, out.at.x) || *text++ != ',' || !parse_number(text, out.at.y))
    return false;
  out.action = Action::tap;
  if (*text == '>') {
    ++text;
    if (!parse_number(text, out.to_y)) return false;
    out.action = Action::drag;
  }
  return *text == '\0';
}

void frames(sdl::Platform& p, int n) {
  for (int i = 0; i < n && !p.game().ended(); ++i) {
    p.pump_events();
    p.run_frame();
  }
}

void push_button(sdl::Platform& p, Uint32 type, Point at) {
  const SDL_FPoint w = p.to_window(at.x, at.y);
  SDL_Event e{};
  e.type = type;
  e.button.windowID = SDL_GetWindowID(p.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = static_cast<int>(w.x + 0.5f);
  e.button.y = static_cast<int>(w.y + 0.5f);
  SDL_PushEvent(&e);
}

void push_motion(sdl::Platform& p, Point at) {
  const SDL_FPoint w = p.to_window(at.x, at.y);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = SDL_GetWindowID(p.window());
  e.motion.state = SDL_BUTTON_LMASK;
  e.motion.x = static_cast<int>(w.x + 0.5f);
  e.motion.y = static_cast<int>(w.y + 0.5f);
  SDL_PushEvent(&e);
}

void push_backspace(sdl::Platform& p) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.windowID = SDL_GetWindowID(p.window());
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = SDLK_BACKSPACE;
  e.key.keysym.scancode = SDL_SCANCODE_BACKSPACE;
  SDL_PushEvent(&e);
}

void run_step(sdl::Platform& p, const Step& s) {
  switch (s.action) {
    case Action::tap:
      push_button(p, SDL_MOUSEBUTTONDOWN, s.at);
      frames(p, 1);
      push_button(p, SDL_MOUSEBUTTONUP, s.at);
      frames(p, 51);
      break;
    case Action::back:
      push_backspace(p);
      frames(p, 51);
      break;
    case Action::wait:
      frames(p, static_cast<int>(s.to_y));
      break;
    case Action::drag: {
      push_button(p, SDL_MOUSEBUTTONDOWN, s.at);
      frames(p, 1);
      const double step = s.to_y < s.at.y ? -10 : 10;
      for (double y = s.at.y; (step < 0 ? y > s.to_y : y < s.to_y);) {
        y = step < 0 ? std::max(y + step, s.to_y) : std::min(y + step, s.to_y);
        push_motion(p, {s.at.x, y});
        frames(p, 1);
      }
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
  }
  std::vector<Step> steps;
  for (int i = 2; i < argc; ++i) {
    Step s;
    if (!parse_step(argv[i], s)) {
      std::fprintf(stderr,
                   "%s: '%s' is not a step: X,Y or back or X,Y>Y2 or wait:N (N from 0 to %g)\n",
                   argv[0], argv[i], max_wait);
      return 2;
    }
    steps.push_back(s);
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  char home[] = "/tmp/ft-screenshot-XXXXXX";
  if (!mkdtemp(home)) {
    std::fprintf(stderr, "%s: cannot make a settings folder\n", argv[0]);
    return 1;
  }
  setenv("XDG_DATA_HOME", home, 1);
  struct Cleanup {
    std::string dir;
    ~Cleanup() { std::filesystem::remove_all(dir); }
  } cleanup{home};
  rt::Assets assets;
  if (!app::load_assets(assets)) {
    std::fprintf(stderr, "%s: cannot load the built-in assets\n", argv[0]);
    return 1;
  }
  sdl::OpenFailure failure;
  const auto platform = sdl::Platform::open(assets, 1, &failure);
  if (!platform) {
    std::fprintf(stderr, "%s: cannot start SDL: %s\n", argv[0], failure.message.c_str());
    return 1;
  }

  frames(*platform, 40);
  for (const Step& s : steps) run_step(*platform, s);
  const sdl::Pixels px = platform->read_pixels();
  if (px.rgba.empty() ||
      !stbi_write_png(argv[1], px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
    std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(platform->window()), &info);
  std::printf("%s: %d x %d, drawn by SDL's %s renderer\n", argv[1], px.width, px.height,
              info.name ? info.name : "unknown");
  return 0;
}
