// The app on the headless host as the tests see it: the core's world and
// shared state at hand, and launched without the start-up notices unless a
// test asks for them (they freeze the app after a second; their own tests
// keep them).
#pragma once
#include "common/globals.h"
#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "platform/headless/headless.h"

namespace fixture {

struct Launch : headless::Launch {
  bool notices = false;
};

class App : public headless::Platform {
 public:
  explicit App(const Launch& launch) : headless::Platform(launch) {
    if (!launch.notices) remove_notices();
  }
  explicit App(double display_w = 1080, double display_h = 1920, std::uint64_t seed = 1,
               const rt::Assets& assets = headless::shared_assets())
      : App(make_launch(display_w, display_h, seed, assets)) {}

  rt::World& world() { return game().world(); }
  common::Globals& globals() { return common::globals(world()); }

  // Right after the start, before they open.
  void remove_notices() {
    world().with<notices::disclaimer>([](notices::disclaimer& n) { n.remove(); });
    world().with<notices::whats_new>([](notices::whats_new& n) { n.remove(); });
  }

 private:
  static Launch make_launch(double w, double h, std::uint64_t seed, const rt::Assets& assets) {
    Launch l;
    l.display_w = w;
    l.display_h = h;
    l.seed = seed;
    l.assets = &assets;
    return l;
  }
};

}  // namespace fixture
