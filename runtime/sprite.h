// Sprites: frames of RGBA pixels with an origin and a bounding box, plus the
// point-in-mask tests that taps and grabs use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rt {

struct Sprite {
  std::string name;
  int width = 0, height = 0;  // one frame, px
  int frame_count = 0;
  double xorigin = 0, yorigin = 0;  // px from the frame's top-left corner
  // Bounding box of the non-transparent pixels over all frames, inclusive.
  int bbox_left = 0, bbox_top = 0, bbox_right = -1, bbox_bottom = -1;
  std::vector<std::uint8_t> rgba;  // straight alpha, frames stacked top to bottom
  // Just the alpha, one byte a pixel, where the platform took the RGBA.
  std::vector<std::uint8_t> alpha;
  int texture = -1;  // the platform's handle, set when uploaded

  std::uint8_t alpha_at(int frame, int px, int py) const;
};

// Builds a sprite from frame_count frames stacked vertically in one RGBA image
// and works out its bounding box.
Sprite make_sprite(std::string name, int width, int frame_height, int frame_count,
                   std::vector<std::uint8_t> rgba, double xorigin, double yorigin);

// Hands the sprite's RGBA over, keeping its alpha for the masks.
std::vector<std::uint8_t> take_rgba(Sprite& s);

// Is (px, py) inside the sprite's bounding rectangle at (x, y), scale 1?
bool point_in_bbox(const Sprite& s, double x, double y, double px, double py);

// Is (px, py) on an opaque pixel of the sprite drawn at (x, y) with the given
// scales and rotation (degrees, counterclockwise on screen)?
bool point_in_mask_precise(const Sprite& s, int frame, double x, double y, double xscale,
                           double yscale, double rotation, double px, double py);

}  // namespace rt
