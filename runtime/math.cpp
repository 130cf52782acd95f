#include "runtime/math.h"

namespace rt {

namespace {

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

}  // namespace rt
