// Angles in degrees, as the whole app counts them.
#pragma once
#include <cmath>
#include <numbers>

namespace rt {

inline double dsin(double deg) { return std::sin(deg * (std::numbers::pi / 180.0)); }
inline double dcos(double deg) { return std::cos(deg * (std::numbers::pi / 180.0)); }

}  // namespace rt
