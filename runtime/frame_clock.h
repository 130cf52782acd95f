// The fixed 60 Hz tick shared by every host: whatever the display's refresh
// rate, the app advances by whole logical frames of real time.
#pragma once
#include <cstdint>

namespace rt {

inline constexpr int frames_per_second = 60;

class FrameClock {
 public:
  // Adds elapsed real time and returns how many logical frames to run now.
  // A long stall (a dragged window, a suspended tab) runs at most max_catch_up
  // frames instead of fast-forwarding the app. Twelve keeps real time on a
  // device that draws as few as 5 frames a second: Chromium at ten times
  // slower CPU draws 7.5 (every 133 ms, some frames later still), where eight
  // fell 3 % behind and four a third.
  int advance(std::int64_t elapsed_us);
  // Microseconds until the next logical frame is due.
  std::int64_t until_next_us() const;

  static constexpr std::int64_t frame_us = 1000000 / frames_per_second;  // 16666
  static constexpr int max_catch_up = 12;

 private:
  std::int64_t acc_us_ = 0;
};

}  // namespace rt
