/*
 * Scales by bilinear sampling in two steps: the texel pair and weight of each output column and
 * row are worked out first, then every frame is blended from those same tables. Rows are looked up
 * within one frame, so stacked frames never mix.
 */
#include "platform/sdl/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sdl {

std::vector<std::uint8_t> resample(std::span<const std::uint8_t> rgba, int width, int height,
                                   int frames, int to_w, int to_h) {
  // The exact length keeps every read below inside rgba; any other gives an empty result.
  if (width <= 0 || height <= 0 || frames <= 0 || to_w <= 0 || to_h <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * height * frames * 4)
    return {};
  std::vector<std::uint8_t> out(static_cast<std::size_t>(to_w) * to_h * frames * 4);
  const double sx = static_cast<double>(width) / to_w, sy = static_cast<double>(height) / to_h;
  // Each column's two texels and the weight of the second, worked out once.
  struct Tap {
    int a, b, w;  // w in 1/256
  };
  const auto taps = [](int n, int size, double step) {
    std::vector<Tap> t(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Centres map to centres: 4 texels to 2 puts i = 0 at 0.5, texels 0 and 1 at weight 128
      // each. Enlarging 2 to 4 puts it at -0.25, clamped to 0.
      const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, size - 1.0);
      const int a = static_cast<int>(at);
      t[static_cast<std::size_t>(i)] = {a, std::min(a + 1, size - 1),
                                        static_cast<int>(std::lround((at - a) * 256))};
    }
    return t;
  };
  const std::vector<Tap> cols = taps(to_w, width, sx), rows = taps(to_h, height, sy);
  for (int f = 0; f < frames; ++f) {
    const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(f) * width * height * 4;
    std::uint8_t* dst = out.data() + static_cast<std::size_t>(f) * to_w * to_h * 4;
    for (int y = 0; y < to_h; ++y) {
      const Tap& r = rows[static_cast<std::size_t>(y)];
      const std::uint8_t* top = src + static_cast<std::size_t>(r.a) * width * 4;
      const std::uint8_t* bottom = src + static_cast<std::size_t>(r.b) * width * 4;
      for (int x = 0; x < to_w; ++x) {
        const Tap& c = cols[static_cast<std::size_t>(x)];
        for (int k = 0; k < 4; ++k) {
          const int t = top[c.a * 4 + k] * (256 - c.w) + top[c.b * 4 + k] * c.w;
          const int b = bottom[c.a * 4 + k] * (256 - c.w) + bottom[c.b * 4 + k] * c.w;
          // Two weightings by 256 scale the sum by 65536, which the shift removes; 32768 rounds to
          // nearest, and 255 stays 255.
          dst[(static_cast<std::size_t>(y) * to_w + x) * 4 + k] =
              static_cast<std::uint8_t>((t * (256 - r.w) + b * r.w + 32768) >> 16);
        }
      }
    }
  }
  return out;
}

}  // namespace sdl
