// Writes what the desktop app shows to PNGs: a recorded session replayed on
// the real SDL platform with SDL's offscreen video driver, one picture at
// every frame the session marks.
//
//   ft_screenshot SESSION OUT_DIR
//
// Writes OUT_DIR/NAME.png for every name a "FRAME mark NAME" line gives (of
// the last frame marked with it), or OUT_DIR/last.png of the last frame when
// the session marks none. The session's own display, seed and settings text
// are used, in memory: the user's settings are never read or written.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/desktop_art/desktop_art.h"
#include "platform/files/session_file.h"
#include "platform/sdl/desktop_language.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/settings_folder.h"
#include "tools/stop_signal.h"

namespace {

constexpr const char* usage =
    "usage: ft_screenshot SESSION OUT_DIR\n"
    "\n"
    "Replays a recorded session of Flavour Tree without a window and writes\n"
    "the screen at the session's display's pixels to OUT_DIR/NAME.png at every\n"
    "frame the session marks (\"FRAME mark NAME\"; a name marked more than\n"
    "once, at the last of its frames), or OUT_DIR/last.png at its end when it\n"
    "marks none.\n"
    "docs/sessions.md has the format.\n";

// Written beside its name and renamed onto it once whole, so that a picture
// under its own name is always a whole one.
bool write_png(sdl::Platform& p, const std::string& path) {
  const sdl::Pixels px = p.read_pixels();
  const std::string temp = sdl::temp_file_of(path);
  if (px.rgba.empty() ||
      !stbi_write_png(temp.c_str(), px.width, px.height, 4, px.rgba.data(), px.width * 4) ||
      std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "ft_screenshot: cannot write %s\n", path.c_str());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(p.window()), &info);
  std::printf("%s: %d x %d, drawn by SDL's %s renderer\n", path.c_str(), px.width, px.height,
              info.name ? info.name : "unknown");
  return true;
}

// Whether each mark is the last to carry its name: a picture per name, of
// the last frame it marks, as if each mark drew over the one before.
std::vector<bool> last_of_names(const std::vector<rt::Mark>& marks) {
  std::unordered_map<std::string_view, std::size_t> last;
  for (std::size_t i = 0; i < marks.size(); ++i) last[marks[i].name] = i;
  std::vector<bool> out(marks.size());
  for (const auto& [name, i] : last) out[i] = true;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  tools::catch_stop_signals();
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
  // The signals stop the tool itself, not the app it replays.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The session's own settings say which language it speaks.
  sdl::LanguageChoice language;
  language.replay = true;
  language.settings = session.settings;
  if (!sdl::use_language(sdl::choose_language(language), &error))
    std::fprintf(stderr, "ft_screenshot: %s; speaking English\n", error.c_str());
  rt::Assets assets;
  if (!desktop_art::load_assets_for_gpu(assets)) {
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

  // At the recorded display's own pixels, as the phone would show them; one
  // larger than 4096 x 4096 px in all is drawn at that many.
  const double room =
      std::min(1.0, std::sqrt(4096.0 * 4096.0 / (session.display_w * session.display_h)));
  SDL_SetWindowSize(platform->window(), static_cast<int>(std::lround(session.display_w * room)),
                    static_cast<int>(std::lround(session.display_h * room)));
  const std::vector<bool> drawn = last_of_names(session.marks);
  std::size_t mark = 0;
  while (platform->game().frames() < session.end && !platform->game().ended()) {
    if (tools::stop_signal()) return tools::stopped("ft_screenshot", platform->game().frames());
    platform->pump_events();
    platform->run_frame();
    for (; mark < session.marks.size() && session.marks[mark].frame <= platform->game().frames();
         ++mark)
      if (drawn[mark] && !write_png(*platform, out + "/" + session.marks[mark].name + ".png"))
        return 1;
  }
  if (session.marks.empty() && !write_png(*platform, out + "/last.png")) return 1;
  return 0;
}
