#include "runtime/random.h"

namespace rt {

void Random::seed_with(std::uint64_t seed) {
  state_ = seed;
  next_u32();
}

// PCG32 (XSH RR): small, fast, and identical on every compiler and target.
std::uint32_t Random::next_u32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::irandom(int n) {
  if (n <= 0) return 0;
  // Rejection keeps every outcome equally likely.
  const std::uint64_t range = static_cast<std::uint64_t>(n) + 1;
  const std::uint64_t limit = (0x100000000ULL / range) * range;
  std::uint64_t r;
  do r = next_u32();
  while (r >= limit);
  return static_cast<int>(r % range);
}

double Random::random(double n) { return static_cast<double>(next_u32()) / 4294967296.0 * n; }

}  // namespace rt
