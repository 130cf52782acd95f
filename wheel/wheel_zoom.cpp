/*
 * Keeps the zoomed window on the screen; zoom_about reads its fixed point at the old zoom before
 * place changes it.
 */
#include "wheel/wheel_zoom.h"

#include <algorithm>
#include <cmath>

namespace wheel {

double clamp_zoom(double z) {
  if (!(z > 1 + 1e-6)) return 1;  // also a NaN
  return std::min(z, max_zoom);
}

void WheelZoom::zoom_about(double sx, double sy, double z) {
  place(from_screen_x(sx), from_screen_y(sy), sx, sy, z);
}

void WheelZoom::place(double ux, double uy, double sx, double sy, double z) {
  zoom_ = clamp_zoom(z);
  if (zoom_ == 1) {
    left_ = top_ = 0;
    return;
  }
  // At zoom 3 a 900 wide screen limits left_ to 0..600.
  left_ = std::clamp(ux - sx / zoom_, 0.0, w_ - w_ / zoom_);
  top_ = std::clamp(uy - sy / zoom_, 0.0, h_ - h_ / zoom_);
}

}  // namespace wheel
