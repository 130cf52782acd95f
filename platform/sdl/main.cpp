// Flavour Tree on the desktop.
//
// On a portrait display the app fills the display's own shape. On a landscape
// monitor it emulates a phone display, 1080 x 1920 px unless the environment
// says otherwise:
//
//   FLAVOUR_TREE_DISPLAY=WIDTHxHEIGHT   e.g. FLAVOUR_TREE_DISPLAY=1440x3120
//
// The window takes that display's shape, shrunk to fit the desktop if need be.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/address.h"
#include "app/game.h"
#include "platform/desktop_art/desktop_art.h"
#include "platform/files/session_file.h"
#include "platform/sdl/sdl_platform.h"
#include "runtime/session.h"

namespace {

constexpr const char* usage =
    "Usage: flavour_tree [--help | --version | --reduced-motion | --open SCREEN |\n"
    "                     --record FILE | --replay FILE]\n"
    "\n"
    "Flavour Tree, a pocket reference of coffee flavour attributes: browse the\n"
    "lexicon as lists down to a card per attribute, or turn the classic wheel.\n"
    "\n"
    "Tap or click to open; drag to scroll or turn the wheel. Backspace goes up\n"
    "one level and, on the first list or in the wheel, closes the app.\n"
    "\n"
    "On a landscape monitor the app shows a phone-shaped window emulating a\n"
    "1080x1920 display; FLAVOUR_TREE_DISPLAY=WIDTHxHEIGHT picks another portrait\n"
    "phone (320 to 16384 px). Settings: settings.ini in ~/.local/share/flavour-tree/.\n"
    "--reduced-motion stills the drifting, bubbling backdrop.\n"
    "\n"
    "--open SCREEN opens the app at a screen, named by its path as the web app's\n"
    "links name it: --open fruity/berry/blackberry is BLACKBERRY's card (each\n"
    "level's name in lower case, other characters as -: sour-fermented), --open\n"
    "wheel the wheel, --open 'search?q=lemon' the search for lemon.\n"
    "\n"
    "For developers: --record FILE writes the session (the launch and every\n"
    "input, frame by frame) to FILE when the app ends; --replay FILE runs a\n"
    "recorded session's frames again, on its own display and settings (yours\n"
    "are left alone), then the app is live. docs/sessions.md has the format.\n";

}  // namespace

int main(int argc, char** argv) {
  sdl::SessionOptions session;
  const char* record_path = nullptr;
  const char* replay_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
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
      std::fputs(usage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("Flavour Tree, release %g\n", app::release_number());
      return 0;
    }
    std::fprintf(stderr, "flavour_tree: unknown argument '%s'\n\n%s", argv[i], usage);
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
  const auto platform = sdl::Platform::open(assets, seed, &failure, session);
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
  if (record_path) {
    if (!files::write_session(record_path, record)) {
      std::fprintf(stderr, "flavour_tree: cannot write the session to %s\n", record_path);
      return 1;
    }
  }
  return 0;
}
