// Writes what the desktop app shows to PNGs: a recorded session replayed on
// the real SDL platform with SDL's offscreen video driver, one picture at
// every frame the session marks.
//
//   ft_screenshot SESSION OUT_DIR
//
// Writes OUT_DIR/NAME.png for every "FRAME mark NAME" line, or OUT_DIR/last.png
// of the last frame when the session marks none. The session's own display,
// seed and settings text are used, in memory: the user's settings are never
// read or written.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/assets.h"
#include "platform/files/session_file.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr const char* usage =
    "usage: ft_screenshot SESSION OUT_DIR\n"
    "\n"
    "Replays a recorded session of Flavour Tree without a window and writes\n"
    "the logical screen to OUT_DIR/NAME.png at every frame the session marks\n"
    "(\"FRAME mark NAME\"), or OUT_DIR/last.png at its end when it marks none.\n"
    "docs/sessions.md has the format.\n";

bool write_png(sdl::Platform& p, const std::string& path) {
  const sdl::Pixels px = p.read_pixels();
  if (px.rgba.empty() ||
      !stbi_write_png(path.c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4)) {
    std::fprintf(stderr, "ft_screenshot: cannot write %s\n", path.c_str());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(p.window()), &info);
  std::printf("%s: %d x %d, drawn by SDL's %s renderer\n", path.c_str(), px.width, px.height,
              info.name ? info.name : "unknown");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(usage, stdout);
    return 0;
  }
  if (argc != 3 || argv[1][0] == '-' || argv[2][0] == '-') {
    std::fputs(usage, stderr);
    return 2;
  }
  rt::Session session;
  std::string error;
  if (!files::read_session(argv[1], session, error)) {
    std::fprintf(stderr, "ft_screenshot: %s\n", error.c_str());
    return 1;
  }
  const std::string out = argv[2];
  std::error_code made;
  std::filesystem::create_directories(out, made);
  if (made) {
    std::fprintf(stderr, "ft_screenshot: cannot make %s: %s\n", out.c_str(),
                 made.message().c_str());
    return 1;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  rt::Assets assets;
  if (!app::load_assets_for_gpu(assets)) {
    std::fprintf(stderr, "ft_screenshot: cannot load the built-in assets\n");
    return 1;
  }
  sdl::OpenFailure failure;
  sdl::SessionOptions replay;
  replay.replay = &session;
  const auto platform = sdl::Platform::open(assets, session.seed, &failure, replay);
  if (!platform) {
    std::fprintf(stderr, "ft_screenshot: cannot start SDL: %s\n", failure.message.c_str());
    return 1;
  }

  std::size_t mark = 0;
  while (platform->game().frames() < session.end && !platform->game().ended()) {
    platform->pump_events();
    platform->run_frame();
    for (; mark < session.marks.size() && session.marks[mark].frame <= platform->game().frames();
         ++mark)
      if (!write_png(*platform, out + "/" + session.marks[mark].name + ".png")) return 1;
  }
  if (session.marks.empty() && !write_png(*platform, out + "/last.png")) return 1;
  return 0;
}
