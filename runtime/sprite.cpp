/*
 * Builds sprites from stacked RGBA frames and tells whether a point hits them, by rectangle or by
 * pixel. make_sprite finds one bounding box for all frames, which point_in_bbox and node_over
 * place in the scene. Its scan and the precise test both read pixels through alpha_at, which goes
 * on working after take_rgba has left just the alpha.
 */
#include "runtime/sprite.h"

#include <cmath>

#include "runtime/math.h"
#include "runtime/semantics.h"

namespace rt {

std::uint8_t Sprite::alpha_at(int frame, int px, int py) const {
  if (px < 0 || py < 0 || px >= width || py >= height || frame < 0 || frame >= frame_count)
    return 0;
  // Frames are stacked, so with width 10 and height 20, pixel (3, 2) of frame 1 is (20 + 2) * 10 +
  // 3 = 223, and its alpha is RGBA byte 895.
  const std::size_t at = (static_cast<std::size_t>(frame) * height + py) * width + px;
  if (!rgba.empty()) return rgba[at * 4 + 3];
  return at < alpha.size() ? alpha[at] : 0;
}

std::vector<std::uint8_t> take_rgba(Sprite& s) {
  std::vector<std::uint8_t> out = std::move(s.rgba);
  // alpha_at chooses its source by whether rgba is empty, so it must be empty from here on.
  s.rgba.clear();
  s.alpha.resize(out.size() / 4);
  for (std::size_t i = 0; i < s.alpha.size(); ++i) s.alpha[i] = out[i * 4 + 3];
  return out;
}

Sprite make_sprite(std::string name, int width, int frame_height, int frame_count,
                   std::vector<std::uint8_t> rgba, double xorigin, double yorigin) {
  Sprite s;
  s.name = std::move(name);
  s.width = width;
  s.height = frame_height;
  s.frame_count = frame_count;
  s.xorigin = xorigin;
  s.yorigin = yorigin;
  s.rgba = std::move(rgba);
  // Left and top start past the far edge, right and bottom at -1, so the first visible pixel sets
  // all four.
  s.bbox_left = width;
  s.bbox_top = frame_height;
  for (int f = 0; f < frame_count; ++f)
    for (int y = 0; y < frame_height; ++y)
      for (int x = 0; x < width; ++x)
        if (s.alpha_at(f, x, y) > 0) {
          if (x < s.bbox_left) s.bbox_left = x;
          if (x > s.bbox_right) s.bbox_right = x;
          if (y < s.bbox_top) s.bbox_top = y;
          if (y > s.bbox_bottom) s.bbox_bottom = y;
        }
  if (s.bbox_right < 0) s.bbox_left = s.bbox_top = 0;
  return s;
}

bool point_in_bbox(const Sprite& s, double x, double y, double px, double py) {
  if (s.bbox_right < s.bbox_left) return false;
  const double left = x - s.xorigin + s.bbox_left;
  const double top = y - s.yorigin + s.bbox_top;
  // The box is inclusive, hence the + 1: with x 100, origin 10 and columns 2 to 5, px hits from 92
  // up to but not including 96.
  const double right = x - s.xorigin + s.bbox_right + 1;
  const double bottom = y - s.yorigin + s.bbox_bottom + 1;
  return px >= left && px < right && py >= top && py < bottom;
}

SemanticNode node_over(const Sprite& s, double x, double y, Role role, std::string_view label) {
  SemanticNode n;
  n.role = role;
  n.label = label;
  n.x0 = x - s.xorigin + s.bbox_left;
  n.y0 = y - s.yorigin + s.bbox_top;
  n.x1 = x - s.xorigin + s.bbox_right + 1;
  n.y1 = y - s.yorigin + s.bbox_bottom + 1;
  return n;
}

bool point_in_mask_precise(const Sprite& s, int frame, double x, double y, double xscale,
                           double yscale, double rotation, double px, double py) {
  if (xscale == 0 || yscale == 0) return false;
  // Undo the rotation: on screen (y down) a counterclockwise turn by r maps a
  // local offset (u, v) to (u cos r + v sin r, -u sin r + v cos r).
  const double c = dcos(rotation), sn = dsin(rotation);
  const double dx = px - x, dy = py - y;
  const double u = dx * c - dy * sn;
  const double v = dx * sn + dy * c;
  const double sx = u / xscale + s.xorigin;
  const double sy = v / yscale + s.yorigin;
  // floor, not a plain cast: -0.5 must become -1, which alpha_at rejects, where truncation would
  // give column 0.
  return s.alpha_at(frame, static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))) > 0;
}

}  // namespace rt
