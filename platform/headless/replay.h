// A recorded session run again on the headless platform, from its own launch
// (display, seed, settings text in memory): frame by frame, with a hash of
// every frame's draw list kept as it goes.
#pragma once
#include <cstdint>

#include "platform/headless/headless.h"
#include "runtime/draw_hash.h"
#include "runtime/memory_settings.h"
#include "runtime/session.h"

namespace headless {

class Replay {
 public:
  // The session must outlive the replay.
  explicit Replay(const rt::Session& session, const rt::Assets& assets = shared_assets());

  // Runs the next frame of the session; false once all of them have run or
  // the app has ended.
  bool step();
  // Runs every frame that is left.
  void run() {
    while (step()) {
    }
  }

  std::uint64_t hash() const { return hash_; }
  std::uint64_t frame() const { return platform_.frames_run(); }
  Platform& platform() { return platform_; }

 private:
  static rt::MemorySettings settings_of(const rt::Session& s);

  const rt::Session& session_;
  rt::MemorySettings settings_;
  Platform platform_;
  std::uint64_t hash_ = rt::draw_hash_start;
};

}  // namespace headless
