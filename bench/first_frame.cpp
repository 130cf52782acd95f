// The desktop app as far as its first presented frame, as flavour_tree gets
// there (its art loaded, its window, renderer and core started, one frame run
// and presented), and then gone at once: what the start-up comparison times.
#include <unistd.h>

#include "platform/desktop_art/desktop_art.h"
#include "platform/sdl/sdl_platform.h"

int main() {
  rt::Assets assets;
  if (!desktop_art::load_assets_for_gpu(assets)) return 1;
  const auto platform = sdl::Platform::open(assets, 1);
  if (!platform) return 1;
  platform->pump_events();
  platform->run_frame();
  _exit(0);
}
