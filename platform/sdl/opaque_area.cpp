#include "platform/sdl/opaque_area.h"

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

}  // namespace sdl
