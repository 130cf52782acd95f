// Flavour Tree on the desktop.
//
// On a portrait display the app fills the display's own shape. On a landscape
// monitor it emulates a phone display, 1080 x 1920 px unless the environment
// says otherwise:
//
//   FLAVOUR_TREE_DISPLAY=WIDTHxHEIGHT   e.g. FLAVOUR_TREE_DISPLAY=1440x3120
//
// The window takes that display's shape, shrunk to fit the desktop if need be.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "app/address.h"
#include "app/game.h"
#include "lexicon/texts.h"
#include "platform/desktop_art/desktop_art.h"
#include "platform/files/session_file.h"
#include "platform/sdl/desktop_language.h"
#include "platform/sdl/sdl_platform.h"
#include "runtime/session.h"

namespace {

constexpr const char* usage =
    "Usage: flavour_tree [--help | --version | --reduced-motion | --open SCREEN |\n"
    "                     --language CODE | --record FILE | --replay FILE]\n"
    "CODE: en es pt-BR fr de it id vi ja ko zh-Hans\n"
    "\n";

// The app again, in the language the settings now keep, on its first list:
// of the launch's own switches only --reduced-motion carries over.
void relaunch(bool reduced_motion) {
  char self[] = "flavour_tree", still[] = "--reduced-motion";
  char* args[] = {self, reduced_motion ? still : nullptr, nullptr};
  execv("/proc/self/exe", args);
  std::fprintf(stderr, "flavour_tree: cannot start again in the chosen language: %s\n",
               std::strerror(errno));
}

// The usage, then what the app is and does in the language it speaks.
void print_help(std::FILE* to) {
  std::fputs(usage, to);
  const std::string_view help = lexicon::text(lexicon::Text::desktop_help);
  std::fwrite(help.data(), 1, help.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
  sdl::SessionOptions session;
  const char* record_path = nullptr;
  const char* replay_path = nullptr;
  // The language first: --help speaks it.
  sdl::LanguageChoice language;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--language") language.asked = argv[i + 1];
  for (int i = 1; i < argc; ++i)
    if (std::string_view(argv[i]) == "--replay") language.replay = true;
  if (!language.replay) {
    const std::string folder = sdl::settings_folder();
    if (!folder.empty()) language.settings_path = folder + "settings.ini";
    std::string why;
    if (!sdl::use_language(sdl::choose_language(language), &why))
      std::fprintf(stderr, "flavour_tree: %s; speaking English\n", why.c_str());
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--language" && i + 1 < argc) {
      ++i;
      continue;
    }
    if (arg == "--reduced-motion") {
      session.reduced_motion = true;
      continue;
    }
    if (arg == "--open" && i + 1 < argc) {
      session.open = argv[++i];
      continue;
    }
    if ((arg == "--record" || arg == "--replay") && i + 1 < argc) {
      (arg == "--record" ? record_path : replay_path) = argv[++i];
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      print_help(stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("Flavour Tree, release %g\n", app::release_number());
      return 0;
    }
    std::fprintf(stderr, "flavour_tree: unknown argument '%s'\n\n", argv[i]);
    print_help(stderr);
    return 2;
  }

  rt::Session replay, record;
  if (record_path && replay_path) {
    std::fprintf(stderr, "flavour_tree: --record and --replay go one at a time\n");
    return 2;
  }
  if (replay_path) {
    std::string why;
    if (!files::read_session(replay_path, replay, why)) {
      std::fprintf(stderr, "flavour_tree: %s\n", why.c_str());
      return 1;
    }
    session.replay = &replay;
    // A session replays in the language it was recorded in: its own settings'.
    language.settings = replay.settings;
    std::string unread;
    if (!sdl::use_language(sdl::choose_language(language), &unread))
      std::fprintf(stderr, "flavour_tree: %s; speaking English\n", unread.c_str());
  }
  if (record_path) session.record = &record;
  // A screen that is not there opens the first list, as a stale link does.
  if (!session.open.empty() && !replay_path && app::place_at(session.open) == app::Place{} &&
      session.open != "/")
    std::fprintf(stderr, "flavour_tree: no screen is at '%s'; opening the first list\n",
                 session.open.c_str());

  rt::Assets assets;
  const char* missing = nullptr;
  if (!desktop_art::load_assets_for_gpu(assets, &missing)) {
    std::fprintf(stderr, "flavour_tree: cannot load the built-in asset %s\n",
                 missing ? missing : "(unknown)");
    return 1;
  }

  const auto seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  sdl::OpenFailure failure;
  auto platform = sdl::Platform::open(assets, seed, &failure, session);
  if (!platform) {
    if (failure.kind == sdl::OpenError::no_display) {
      std::fprintf(stderr,
                   "flavour_tree: there is no display to open a window on (%s).\n"
                   "Start it from a desktop session, or on a virtual display with\n"
                   "`xvfb-run -a flavour_tree` (apt-get install xvfb).\n",
                   failure.message.c_str());
    } else {
      std::fprintf(stderr, "flavour_tree: cannot open the window: %s\n", failure.message.c_str());
    }
    return 1;
  }
  platform->run();
  const bool again = !platform->language_wanted().empty();
  platform.reset();  // its settings saved before the next launch reads them
  if (record_path) {
    if (!files::write_session(record_path, record)) {
      std::fprintf(stderr, "flavour_tree: cannot write the session to %s\n", record_path);
      return 1;
    }
  }
  if (again) relaunch(session.reduced_motion);
  return 0;
}
