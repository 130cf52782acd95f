// The headless platform: runs the real core frame by frame with scripted
// input, keeps each frame's draw list and simulates render targets, for the
// tests, the benchmarks and the tools. Like every host it reaches the core
// through the app shell's door (app/game.h) only.
#pragma once
#include <cstdint>
#include <map>
#include <span>

#include "app/game.h"
#include "runtime/assets.h"
#include "runtime/memory_settings.h"
#include "runtime/session.h"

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
  const rt::Assets* assets = nullptr;     // null: shared_assets()
  rt::SettingsStore* settings = nullptr;  // null: the platform's own store, empty at first
  rt::Session* record = nullptr;          // recorded from the launch on, when set
  bool reduced_motion = false;            // the user asked for less motion
  std::string open = {};                  // the address opened at (app/address.h)
};

class Platform {
 public:
  // Makes the app and starts it.
  explicit Platform(const Launch& launch);
  explicit Platform(double display_w = 1080, double display_h = 1920, std::uint64_t seed = 1,
                    const rt::Assets& assets = shared_assets())
      : Platform(Launch{display_w, display_h, seed, &assets}) {}
  virtual ~Platform() = default;

  // Input for the next frame, in logical screen coordinates.
  void press(double x, double y) { input({rt::InputEvent::down, 0, x, y}); }
  void move(double x, double y) { input({rt::InputEvent::move, 0, x, y}); }
  void release(double x, double y) { input({rt::InputEvent::up, 0, x, y}); }
  void key(int code) { input({rt::InputEvent::key, 0, 0, 0, code}); }
  void input(const rt::InputEvent& e) { game_.input(e); }

  // Runs n frames; input queued before the call goes to the first of them.
  void step(int n = 1);
  // A press and a release at one point, each in a frame of its own; the
  // release frame is the last frame run.
  void tap(double x, double y);
  // A pointer along a path, a point a frame: down at the first, moving
  // through the others, up at the last (at least two); the release frame is
  // the last frame run.
  struct Point {
    double x = 0, y = 0;
  };
  void stroke(std::span<const Point> path);

  // Discards every render target, as a GPU device reset does.
  void discard_render_targets();
  const std::map<int, RenderTarget>& render_targets() const { return targets_; }

  app::Game& game() { return game_; }
  rt::MemorySettings& own_settings() { return own_settings_; }
  const rt::DrawList& draw_list() const { return game_.draw_list(); }
  std::uint64_t frames_run() const { return frames_; }

 private:
  void apply_surface_ops();

  rt::MemorySettings own_settings_;
  app::Game game_;
  std::map<int, RenderTarget> targets_;
  std::uint64_t frames_ = 0;
};

}  // namespace headless
