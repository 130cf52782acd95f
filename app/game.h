// The app as the platforms drive it: start, one frame at a time, end.
#pragma once
#include <cstdint>

#include "common/globals.h"
#include "runtime/world.h"

namespace app {

// This release's number, the one its release notes are recorded under.
double release_number();

class Game {
 public:
  // The settings store (null: nothing is kept) must outlive the game.
  Game(const rt::Assets& assets, std::uint64_t seed, double display_w, double display_h,
       rt::SettingsStore* settings = nullptr);
  // Runs the start-up scene; the first frame is then the tree scene's.
  void start();
  void frame(const rt::FrameInput& input) { world_.step(input); }
  bool ended() const { return world_.ended(); }
  // The window was closed: end now, running the app-end handlers.
  void close() { world_.end_now(); }

  rt::World& world() { return world_; }
  common::Globals& globals() { return globals_; }

 private:
  common::Globals globals_;
  rt::World world_;
};

}  // namespace app
