#include "runtime/frame_clock.h"

namespace rt {

// Time is kept in sixtieths of a microsecond so 60 frames take exactly one
// second, with no drift from rounding 16666.67 us.
int FrameClock::advance(std::int64_t elapsed_us) {
  if (elapsed_us < 0) elapsed_us = 0;
  acc_us_ += elapsed_us * frames_per_second;
  const std::int64_t tick = 1000000;  // one frame in sixtieths of a microsecond
  int n = static_cast<int>(acc_us_ / tick);
  acc_us_ -= static_cast<std::int64_t>(n) * tick;
  if (n > max_catch_up) n = max_catch_up;
  return n;
}

std::int64_t FrameClock::until_next_us() const {
  const std::int64_t left = 1000000 - acc_us_;
  return (left + frames_per_second - 1) / frames_per_second;
}

}  // namespace rt
