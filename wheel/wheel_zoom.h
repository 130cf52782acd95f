// How far the wheel scene is zoomed and which part of the unzoomed screen it
// shows: a window W/zoom x H/zoom that never leaves the screen, so at 1x it
// is the whole screen, exactly as unzoomed.
#pragma once

namespace wheel {

inline constexpr double max_zoom = 3;

class WheelZoom {
 public:
  WheelZoom(double screen_w, double screen_h) : w_(screen_w), h_(screen_h) {}

  double zoom() const { return zoom_; }
  double left() const { return left_; }
  double top() const { return top_; }
  // Where a point of the unzoomed screen shows, and back.
  double to_screen_x(double ux) const { return (ux - left_) * zoom_; }
  double to_screen_y(double uy) const { return (uy - top_) * zoom_; }
  double from_screen_x(double sx) const { return sx / zoom_ + left_; }
  double from_screen_y(double sy) const { return sy / zoom_ + top_; }

  // Zooms to z (kept within 1..max_zoom) with the point under screen (sx,
  // sy) staying there, as far as the screen's edges allow.
  void zoom_about(double sx, double sy, double z);
  // Zooms to z with the unzoomed point (ux, uy) shown at screen (sx, sy), as
  // far as the edges allow: a pinch, which zooms and pans at once.
  void place(double ux, double uy, double sx, double sy, double z);

 private:
  double w_, h_;
  double zoom_ = 1;
  double left_ = 0, top_ = 0;
};

// z kept within 1..max_zoom, and exactly 1 within a hair of it.
double clamp_zoom(double z);

}  // namespace wheel
