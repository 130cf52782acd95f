// Angles in degrees, as the whole app counts them. The sine, cosine and
// direction are the runtime's own, from plain arithmetic and the square root
// (which IEEE 754 rounds exactly), so the desktop and the browser builds,
// whose C libraries differ in the last bits, compute the same frames.
#pragma once
#include <cmath>
#include <cstddef>
#include <numbers>

namespace rt {

namespace detail {

// sin and cos of x radians for |x| <= pi/4: their Taylor series, cut where
// the next term is below a millionth of the last bit.
inline double sin_near_zero(double x) {
  const double x2 = x * x;
  double s = -1.0 / 1307674368000;  // -1/15!
  s = 1.0 / 6227020800 + x2 * s;    // 1/13!
  s = -1.0 / 39916800 + x2 * s;
  s = 1.0 / 362880 + x2 * s;
  s = -1.0 / 5040 + x2 * s;
  s = 1.0 / 120 + x2 * s;
  s = -1.0 / 6 + x2 * s;
  return x + x * x2 * s;
}
inline double cos_near_zero(double x) {
  const double x2 = x * x;
  double c = 1.0 / 20922789888000;  // 1/16!
  c = -1.0 / 87178291200 + x2 * c;  // -1/14!
  c = 1.0 / 479001600 + x2 * c;
  c = -1.0 / 3628800 + x2 * c;
  c = 1.0 / 40320 + x2 * c;
  c = -1.0 / 720 + x2 * c;
  c = 1.0 / 24 + x2 * c;
  c = -0.5 + x2 * c;
  return 1 + x2 * c;
}

// sin (or cos, with cosine set) of deg degrees. The angle is brought into
// [0, 360) and then to within 45 degrees of a quarter turn exactly, so whole
// quarter turns give exact 0 and 1.
inline double sin_or_cos(double deg, bool cosine) {
  // Within a turn either way fmod gives deg itself, exactly: it is skipped.
  double r = deg > -360.0 && deg < 360.0 ? deg : std::fmod(deg, 360.0);
  if (r < 0) r += 360;
  if (r >= 360) r -= 360;
  int quarter = static_cast<int>(r / 90);
  if (quarter > 3) quarter = 3;
  double t = r - 90.0 * quarter;  // [0, 90]
  if (cosine) quarter += 1;       // cos a = sin(a + 90)
  // sin(q * 90 + t): q 0 sin t, 1 cos t, 2 -sin t, 3 -cos t.
  bool use_cos = quarter % 2 == 1;
  if (t > 45) {
    t = 90 - t;
    use_cos = !use_cos;
  }
  const double x = t * (std::numbers::pi / 180.0);
  const double v = use_cos ? cos_near_zero(x) : sin_near_zero(x);
  return (quarter % 4) >= 2 ? -v : v;
}

// atan z in degrees for 0 <= z <= 1: the angle is halved twice (tan of half
// an angle is z / (1 + sqrt(1 + z^2))), below 11.25 degrees its series
// converges fast.
inline double atan_unit_degrees(double z) {
  for (int i = 0; i < 2; ++i) z = z / (1 + std::sqrt(1 + z * z));
  const double z2 = z * z;
  double s = 0;
  for (int k = 31; k >= 3; k -= 2) s = (k % 4 == 1 ? 1.0 : -1.0) / k + z2 * s;
  return 4 * (z + z * z2 * s) * (180.0 / std::numbers::pi);
}

}  // namespace detail

inline double dsin(double deg) { return detail::sin_or_cos(deg, false); }
inline double dcos(double deg) { return detail::sin_or_cos(deg, true); }

// out[i] = dsin(deg[i]) for i < n: the same numbers, many angles at a time.
void dsin_each(const double* deg, double* out, std::size_t n);

// Direction from (x, y) to (px, py) on screen, y growing downward: degrees in
// [0, 360), 0 pointing right and 90 up. A point at (x, y) itself gives 0.
inline double point_direction(double x, double y, double px, double py) {
  if (px == x && py == y) return 0;
  const double dx = px - x, dy = y - py;  // dy grows upward
  const double ax = std::fabs(dx), ay = std::fabs(dy);
  // The angle from the +x axis in the first quadrant, then its quadrant.
  double d =
      ay <= ax ? detail::atan_unit_degrees(ay / ax) : 90 - detail::atan_unit_degrees(ax / ay);
  if (dx < 0) d = 180 - d;
  if (dy < 0) d = 360 - d;
  return d >= 360 ? 0 : d;
}

// std::round(v), the same float to the bit, worked out here rather than by
// a call into the C library: text is put on whole pixels a glyph at a time.
inline float round_float(float v) {
  // From 2^23 up every float is whole already; a NaN goes back as it came.
  if (!(std::fabs(v) < 8388608.0f)) return v;
  const int whole = static_cast<int>(v);             // towards zero
  const float part = v - static_cast<float>(whole);  // exact
  // A step each way counted, not branched on: the halves of glyph positions
  // fall either way at random.
  const int step = static_cast<int>(part >= 0.5f) - static_cast<int>(part <= -0.5f);
  // The sign goes back on: -0.25 rounds to -0, as the library's does.
  return std::copysign(static_cast<float>(whole + step), v);
}

// The natural logarithm of x, e to the x, and x to the y for x > 0: the
// runtime's own, like the sine, so both builds ease the wheel's zoom with
// the same numbers (and the browser's module carries no tables of the C
// library's for them). ln and e_to are within two units in the last place
// of the library's; a power's error grows with y ln x, a few units for the
// ratios the app takes powers of. ln gives NaN below 0 and for NaN, -inf at
// 0, +inf at +inf; e_to is 0 and +inf past the doubles' range.
double ln(double x);
double e_to(double x);
inline double power(double x, double y) { return x == 1 || y == 0 ? 1 : e_to(y * ln(x)); }

// a - b brought into [-180, 180) by whole turns; exactly +-180 gives -180.
inline double angle_difference(double a, double b) {
  const double d = a - b;
  return d - 360 * std::floor((d + 180) / 360);
}

}  // namespace rt
