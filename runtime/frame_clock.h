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
  // frames instead of fast-forwarding the app. Eight keeps real time on a
  // device that draws as few as 8 frames a second (a slow phone's browser
  // takes a tenth of a second for a frame); four lost a third of it there.
  int advance(std::int64_t elapsed_us);
  // Microseconds until the next logical frame is due.
  std::int64_t until_next_us() const;

  static constexpr std::int64_t frame_us = 1000000 / frames_per_second;  // 16666
  static constexpr int max_catch_up = 8;

 private:
  std::int64_t acc_us_ = 0;
};

}  // namespace rt
