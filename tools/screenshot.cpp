// Writes what the desktop app shows to a PNG: the real SDL platform on SDL's
// offscreen video driver, optionally tapped along a path of logical points.
//
//   ft_screenshot OUT.png [X,Y ...]
//
// The app settles for 40 frames, then each point gets a mouse tap followed by
// 50 frames. FLAVOUR_TREE_DISPLAY picks the emulated display as in the app.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/assets.h"
#include "platform/sdl/sdl_platform.h"

namespace {

struct Point {
  double x = 0, y = 0;
};

bool parse_point(const char* text, Point& out) {
  char* end = nullptr;
  out.x = std::strtod(text, &end);
  if (end == text || *end != ',') return false;
  const char* rest = end + 1;
  out.y = std::strtod(rest, &end);
  return end != rest && *end == '\0';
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [X,Y ...]\n", argv[0]);
    return 2;
  }
  std::vector<Point> path;
  for (int i = 2; i < argc; ++i) {
    Point p;
    if (!parse_point(argv[i], p)) {
      std::fprintf(stderr, "%s: '%s' is not a point X,Y\n", argv[0], argv[i]);
      return 2;
    }
    path.push_back(p);
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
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
  for (const Point& p : path) {
    push_button(*platform, SDL_MOUSEBUTTONDOWN, p);
    frames(*platform, 1);
    push_button(*platform, SDL_MOUSEBUTTONUP, p);
    frames(*platform, 51);
  }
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
