// The headless platform: runs the real core frame by frame with scripted
// input, keeps each frame's draw list and simulates render targets, for the
// tests and benchmarks.
#pragma once
#include <cstdint>
#include <map>

#include "app/game.h"
#include "platform/headless/memory_settings.h"
#include "runtime/assets.h"
#include "runtime/input.h"

namespace headless {

// The app's assets, loaded once per process.
const rt::Assets& shared_assets();

struct RenderTarget {
  int width = 0, height = 0;
  std::uint64_t copied_frame = 0;  // the frame whose drawing it holds; 0: none
};

// How a headless app is launched.
struct Launch {
  double display_w = 1080, display_h = 1920;  // px
  std::uint64_t seed = 1;
  const rt::Assets* assets = nullptr;  // null: shared_assets()
  // The start-up notices freeze the app after a second, so the tests of
  // everything else launch without them: they are removed right after the
  // start-up. The notices' own tests keep them.
  bool notices = false;
  rt::SettingsStore* settings = nullptr;  // null: the platform's own store, empty at first
};

class Platform {
 public:
  explicit Platform(const Launch& launch);
  // A display of the given size in px, without the notices; the app starts at once.
  explicit Platform(double display_w = 1080, double display_h = 1920, std::uint64_t seed = 1,
                    const rt::Assets& assets = shared_assets())
      : Platform(Launch{display_w, display_h, seed, &assets}) {}

  // Input for the next frame, in logical screen coordinates.
  void press(double x, double y) { queue_.pointer_down(x, y); }
  void move(double x, double y) { queue_.pointer_move(x, y); }
  void release(double x, double y) { queue_.pointer_up(x, y); }
  void key(int code) { queue_.key_down(code); }

  // Runs n frames; input queued before the call goes to the first of them.
  void step(int n = 1);
  // A press and a release at one point, each in a frame of its own; the
  // release frame is the last frame run.
  void tap(double x, double y);

  // Discards every render target, as a GPU device reset does.
  void discard_render_targets();
  const std::map<int, RenderTarget>& render_targets() const { return targets_; }

  app::Game& game() { return game_; }
  rt::World& world() { return game_.world(); }
  common::Globals& globals() { return game_.globals(); }
  MemorySettings& own_settings() { return own_settings_; }
  const rt::DrawList& draw_list() { return game_.world().draw_list(); }
  std::uint64_t frames_run() const { return frames_; }

 private:
  void apply_surface_ops();

  MemorySettings own_settings_;
  app::Game game_;
  rt::InputQueue queue_;
  std::map<int, RenderTarget> targets_;
  std::uint64_t frames_ = 0;
};

}  // namespace headless
