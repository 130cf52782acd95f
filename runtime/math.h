// Angles in degrees, as the whole app counts them.
#pragma once
#include <cmath>
#include <numbers>

namespace rt {

inline double dsin(double deg) { return std::sin(deg * (std::numbers::pi / 180.0)); }
inline double dcos(double deg) { return std::cos(deg * (std::numbers::pi / 180.0)); }

// Direction from (x, y) to (px, py) on screen, y growing downward: degrees in
// [0, 360), 0 pointing right and 90 up. A point at (x, y) itself gives 0.
inline double point_direction(double x, double y, double px, double py) {
  if (px == x && py == y) return 0;
  double d = std::atan2(y - py, px - x) * (180.0 / std::numbers::pi);
  if (d < 0) d += 360;
  return d >= 360 ? 0 : d;
}

// a - b brought into [-180, 180) by whole turns; exactly +-180 gives -180.
inline double angle_difference(double a, double b) {
  const double d = a - b;
  return d - 360 * std::floor((d + 180) / 360);
}

}  // namespace rt
