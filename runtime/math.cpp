#include "runtime/math.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rt {

namespace {

// ln 2 in two parts: the first has its low bits clear, so whole multiples of
// it up to the doubles' exponents are exact.
constexpr double ln2_hi = 6.93147180369123816490e-01;
constexpr double ln2_lo = 1.90821492927058770002e-10;

// 1/(2i + 3) and 1/n, worked out by the compiler: the same divisions, once.
constexpr auto odd_reciprocals = [] {
  std::array<double, 14> r{};
  for (int i = 0; i < 14; ++i) r[i] = 1.0 / (2 * i + 3);
  return r;
}();
constexpr auto reciprocals = [] {
  std::array<double, 14> r{};
  for (int n = 1; n < 14; ++n) r[n] = 1.0 / n;
  return r;
}();

// sin_or_cos(deg, false) for deg within a turn either way: the same steps,
// with each choice a selection, not a branch, and both series summed for one
// to be kept. A loop over many angles then works on several at once, and no
// guess of a quarter is ever wrong.
double sin_within_turn(double deg) {
  double r = deg < 0 ? deg + 360 : deg;
  r = r >= 360 ? r - 360 : r;
  // r / 90 truncated: the quarter turns r has reached.
  const bool q1 = r >= 90, q2 = r >= 180, q3 = r >= 270;
  const double quarter = (q1 ? 1.0 : 0.0) + (q2 ? 1.0 : 0.0) + (q3 ? 1.0 : 0.0);
  double t = r - 90.0 * quarter;
  const bool far = t > 45;
  t = far ? 90 - t : t;
  const bool use_cos = (q1 != q2) != (q3 != far);  // an odd quarter or far, not both
  const double x = t * (std::numbers::pi / 180.0);
  const double s = detail::sin_near_zero(x), c = detail::cos_near_zero(x);
  const double v = use_cos ? c : s;
  return q2 ? -v : v;
}

}  // namespace

void dsin_each(const double* deg, double* out, std::size_t n) {
  bool within = true;
  for (std::size_t i = 0; i < n; ++i) within &= deg[i] > -360.0 && deg[i] < 360.0;
  if (!within) {
    for (std::size_t i = 0; i < n; ++i) out[i] = dsin(deg[i]);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = sin_within_turn(deg[i]);
}

double ln(double x) {
  if (!(x > 0))
    return x == 0 ? -std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::quiet_NaN();
  if (x == std::numeric_limits<double>::infinity()) return x;
  // x = m 2^e with m in [sqrt(1/2), sqrt(2)), read off the bits (a subnormal
  // scaled up first); ln m = 2 atanh s with s = (m - 1) / (m + 1), |s| < 0.172.
  int e = 0;
  if (x < std::numeric_limits<double>::min()) {
    x *= 18014398509481984.0;  // 2^54
    e = -54;
  }
  auto bits = std::bit_cast<std::uint64_t>(x);
  e += static_cast<int>(bits >> 52) - 1023;
  bits = (bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL;  // m in [1, 2)
  double m = std::bit_cast<double>(bits);
  if (m > std::numbers::sqrt2) {
    m /= 2;
    ++e;
  }
  const double s = (m - 1) / (m + 1), s2 = s * s;
  // 1/3 + s2/5 + s2^2/7 ... to s2^13/29: the next term is below 2^-60 of the first.
  double sum = 0;
  for (int i = 13; i >= 0; --i) sum = odd_reciprocals[i] + s2 * sum;
  const double lnm = 2 * s + 2 * s * s2 * sum;
  return e * ln2_hi + (e * ln2_lo + lnm);
}

double e_to(double x) {
  if (x != x) return x;
  if (x > 709.782712893384) return std::numeric_limits<double>::infinity();
  if (x < -745.1332191019412) return 0;
  // x = k ln 2 + r with |r| <= ln 2 / 2: e^r from its series, then 2^k put on
  // in two whole powers of two, each a double.
  const double kf = std::floor(x / (ln2_hi + ln2_lo) + 0.5);
  const int k = static_cast<int>(kf);
  const double r = (x - kf * ln2_hi) - kf * ln2_lo;
  // 1 + r (1 + r/2 (1 + r/3 (...))) to r^13/13!, past the last bit.
  double er = 1;
  for (int n = 13; n >= 1; --n) er = 1 + r * er * reciprocals[n];
  const int k1 = k / 2, k2 = k - k1;
  const auto two_to = [](int n) { return std::bit_cast<double>(std::uint64_t(n + 1023) << 52); };
  return er * two_to(k1) * two_to(k2);
}

}  // namespace rt
