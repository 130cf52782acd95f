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

#include "app/assets.h"
#include "platform/sdl/sdl_platform.h"

int main(int, char**) {
  rt::Assets assets;
  const char* missing = nullptr;
  if (!app::load_assets(assets, &missing)) {
    std::fprintf(stderr, "flavour_tree: cannot load the built-in asset %s\n",
                 missing ? missing : "(unknown)");
    return 1;
  }

  const auto seed =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  sdl::OpenFailure failure;
  const auto platform = sdl::Platform::open(assets, seed, &failure);
  if (!platform) {
    if (failure.kind == sdl::OpenError::no_display) {
      std::fprintf(stderr,
                   "flavour_tree: there is no display to open a window on (%s).\n"
                   "Run it on a virtual display with `xvfb-run -a flavour_tree`, or without a\n"
                   "window with SDL_VIDEODRIVER=offscreen.\n",
                   failure.message.c_str());
    } else {
      std::fprintf(stderr, "flavour_tree: cannot open the window: %s\n", failure.message.c_str());
    }
    return 1;
  }
  platform->run();
  return 0;
}
