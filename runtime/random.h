// The runtime's one random generator: seeded by the platform, so a test run
// with a fixed seed is reproducible on every build.
#pragma once
#include <cstdint>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { seed_with(seed); }
  void seed_with(std::uint64_t seed);
  std::uint32_t next_u32();
  // A random integer from 0 to n inclusive (0 when n < 0).
  int irandom(int n);
  // A random real at least 0 and below n.
  double random(double n);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace rt
