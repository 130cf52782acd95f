#include "app/game.h"

#include "app/scenes.h"
#include "notices/check_latest.h"

namespace app {

double release_number() { return notices::release_number; }

Game::Game(const rt::Assets& assets, std::uint64_t seed, double display_w, double display_h,
           rt::SettingsStore* settings)
    : world_(assets, seed, display_w, display_h, settings) {
  world_.user = &globals_;
  add_scenes(world_);
}

void Game::start() { world_.enter_first(); }

}  // namespace app
