// The headless platform: runs the real core frame by frame with scripted
// input, keeps each frame's draw list and simulates render targets, for the
// tests and benchmarks.
#pragma once
#include <cstdint>
#include <map>

#include "app/game.h"
#include "runtime/assets.h"
#include "runtime/input.h"

namespace headless {

// The app's assets, loaded once per process.
const rt::Assets& shared_assets();

struct RenderTarget {
  int width = 0, height = 0;
  std::uint64_t copied_frame = 0;  // the frame whose drawing it holds; 0: none
};

class Platform {
 public:
  // A display of the given size in px; the app starts at once.
  explicit Platform(double display_w = 1080, double display_h = 1920, std::uint64_t seed = 1,
                    const rt::Assets& assets = shared_assets());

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
  app::Globals& globals() { return game_.globals(); }
  const rt::DrawList& draw_list() { return game_.world().draw_list(); }
  std::uint64_t frames_run() const { return frames_; }

 private:
  void apply_surface_ops();

  app::Game game_;
  rt::InputQueue queue_;
  std::map<int, RenderTarget> targets_;
  std::uint64_t frames_ = 0;
};

}  // namespace headless
