/*
 * Works out which parts of a sprite's draw matter, from the alpha byte of each pixel, and cuts a
 * rectangle into bands around a hole. The functions share no state, and the two that scan pixels
 * answer a null image or an empty size with an empty rect.
 */
#include "platform/sdl/opaque_area.h"

#include <algorithm>
#include <vector>

namespace sdl {

// Row by row, the height of opaque pixels ending at each column; the
// largest rectangle under that skyline, found with a stack, is the largest
// ending on that row.
SDL_Rect largest_opaque_rect(const std::uint8_t* rgba, int width, int height, int pitch_px) {
  SDL_Rect best{0, 0, 0, 0};
  if (!rgba || width <= 0 || height <= 0) return best;
  std::vector<int> run(static_cast<std::size_t>(width) + 1, 0), stack;
  stack.reserve(static_cast<std::size_t>(width) + 1);
  long best_area = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * pitch_px * 4;
    for (int x = 0; x < width; ++x) run[x] = row[x * 4 + 3] == 255 ? run[x] + 1 : 0;
    stack.clear();
    for (int x = 0; x <= width; ++x) {  // run[width] stays 0: it empties the stack
      // Popping equal heights too leaves the stack strictly rising. For heights 2, 3, 3 the last 3
      // replaces the first, and at the end spans columns 1 to 2, area 6; the 2 then spans all
      // three, also 6, and the earlier find stays.
      while (!stack.empty() && run[stack.back()] >= run[x]) {
        const int h = run[stack.back()];
        stack.pop_back();
        const int left = stack.empty() ? 0 : stack.back() + 1;
        const long area = static_cast<long>(h) * (x - left);
        if (area > best_area) {
          best_area = area;
          best = {left, y - h + 1, x - left, h};
        }
      }
      stack.push_back(x);
    }
  }
  return best;
}

SDL_Rect visible_rect(const std::uint8_t* rgba, int width, int height, int pitch_px) {
  if (!rgba || width <= 0 || height <= 0) return {0, 0, 0, 0};
  // The box starts inside out, so x1 is still -1 if no pixel counted.
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * pitch_px * 4;
    for (int x = 0; x < width; ++x)
      if (row[x * 4 + 3] != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return {0, 0, 0, 0};
  x0 = std::max(x0 - 1, 0);
  y0 = std::max(y0 - 1, 0);
  x1 = std::min(x1 + 1, width - 1);
  y1 = std::min(y1 + 1, height - 1);
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The side bands have only the hole's height, so no two bands overlap. A 10 x 10 whole with a 4 x
// 5 hole at (2, 3) gives 30 + 20 + 10 + 20 = 80 px.
std::array<SDL_Rect, 4> bands_around(const SDL_Rect& whole, const SDL_Rect& hole) {
  const int x0 = whole.x, x1 = whole.x + whole.w, y0 = whole.y, y1 = whole.y + whole.h;
  const int hx1 = hole.x + hole.w, hy1 = hole.y + hole.h;
  return {{{x0, y0, whole.w, hole.y - y0},
           {x0, hy1, whole.w, y1 - hy1},
           {x0, hole.y, hole.x - x0, hole.h},
           {hx1, hole.y, x1 - hx1, hole.h}}};
}

}  // namespace sdl
