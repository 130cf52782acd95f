#include "platform/sdl/turned_sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sdl {

namespace {

// Output pixel centres map back onto the image by an affine map: a texel
// position is at + X * step along a row.
struct Inverse {
  double cs, sn;
  double tx_x, ty_x;  // texel step for one pixel right
  double tx_y, ty_y;  // texel step for one pixel down
};

Inverse inverse_of(const TurnPlacement& at) {
  const double r = at.degrees * (std::numbers::pi / 180.0);
  Inverse m{};
  m.cs = std::cos(r);
  m.sn = std::sin(r);
  // Forward: screen offset = (u cs + d sn, -u sn + d cs) for scaled offsets
  // (u, d); backward u = cs dx - sn dy, d = sn dx + cs dy.
  m.tx_x = m.cs / at.xscale;
  m.ty_x = m.sn / at.yscale;
  m.tx_y = -m.sn / at.xscale;
  m.ty_y = m.cs / at.yscale;
  return m;
}

// The texel position under the centre of output pixel (x, y).
void texel_at(const TurnPlacement& at, const Inverse& m, int x, int y, double& tx, double& ty) {
  const double dx = x + 0.5 - at.anchor_x, dy = y + 0.5 - at.anchor_y;
  tx = at.origin_x + (m.cs * dx - m.sn * dy) / at.xscale;
  ty = at.origin_y + (m.sn * dx + m.cs * dy) / at.yscale;
}

// The pixels x of a row for which start + x * step lies in [0, size): a range
// one pixel wider each side than the exact one; each pixel is still tested.
void narrow(double start, double step, double size, int& lo, int& hi) {
  if (step == 0) {
    if (start < 0 || start >= size) hi = lo;
    return;
  }
  double a = (0 - start) / step, b = (size - start) / step;
  if (a > b) std::swap(a, b);
  // A near-zero step puts the ends far off the row: clamp before converting.
  a = std::clamp(std::floor(a) - 1, static_cast<double>(lo), static_cast<double>(hi));
  b = std::clamp(std::ceil(b) + 1, static_cast<double>(lo), static_cast<double>(hi));
  lo = static_cast<int>(a);
  hi = static_cast<int>(b);
}

}  // namespace

SDL_Rect turned_bounds(const TurnSource& src, const TurnPlacement& at, int width, int height) {
  if (!src.rgba || src.width <= 0 || src.height <= 0 || at.xscale == 0 || at.yscale == 0 ||
      !std::isfinite(at.degrees))
    return {0, 0, 0, 0};
  const double r = at.degrees * (std::numbers::pi / 180.0);
  const double cs = std::cos(r), sn = std::sin(r);
  double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
  const double cx[4] = {0, 1, 1, 0}, cy[4] = {0, 0, 1, 1};
  for (int i = 0; i < 4; ++i) {
    const double u = (cx[i] * src.width - at.origin_x) * at.xscale;
    const double d = (cy[i] * src.height - at.origin_y) * at.yscale;
    const double x = at.anchor_x + u * cs + d * sn, y = at.anchor_y - u * sn + d * cs;
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  }
  if (!(x1 > 0 && y1 > 0 && x0 < width && y0 < height)) return {0, 0, 0, 0};
  const int left = std::max(0, static_cast<int>(std::floor(x0)));
  const int top = std::max(0, static_cast<int>(std::floor(y0)));
  const int right = std::min(width, static_cast<int>(std::ceil(x1)));
  const int bottom = std::min(height, static_cast<int>(std::ceil(y1)));
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

void draw_turned_under(const TurnSource& src, const TurnPlacement& at, const SDL_Rect& area,
                       std::uint32_t* out, int pitch_px) {
  const Inverse m = inverse_of(at);
  const int w = src.width, h = src.height;
  const auto* base = src.rgba + static_cast<std::size_t>(src.first_row) * w * 4;
  const int alpha = static_cast<int>(std::lround(std::clamp(at.alpha, 0.0f, 1.0f) * 256));
  const bool shadow = at.r == 0 && at.g == 0 && at.b == 0;
  const bool plain = at.r == 255 && at.g == 255 && at.b == 255;
  for (int row = 0; row < area.h; ++row) {
    std::uint32_t* line = out + static_cast<std::ptrdiff_t>(row) * pitch_px;
    double tx0 = 0, ty0 = 0;
    texel_at(at, m, area.x, area.y + row, tx0, ty0);
    int lo = 0, hi = area.w;
    narrow(tx0, m.tx_x, w, lo, hi);
    narrow(ty0, m.ty_x, h, lo, hi);
    for (int i = lo; i < hi; ++i) {
      const double tx = tx0 + i * m.tx_x, ty = ty0 + i * m.ty_x;
      const std::uint32_t above = line[i];
      const int top_a = static_cast<int>(above >> 24);
      if (top_a == 255 || !(tx >= 0 && tx < w && ty >= 0 && ty < h)) continue;
      // Texel centres sit at half texels; positions are at least -0.5 here,
      // so adding one before truncating floors them.
      const double fx = tx - 0.5, fy = ty - 0.5;
      const int ix = static_cast<int>(fx + 1) - 1, iy = static_cast<int>(fy + 1) - 1;
      const int wx = static_cast<int>((fx - ix) * 256), wy = static_cast<int>((fy - iy) * 256);
      const int xa = std::max(ix, 0), xb = std::min(ix + 1, w - 1);
      const int ya = std::max(iy, 0), yb = std::min(iy + 1, h - 1);
      const std::uint8_t* p00 = base + (static_cast<std::size_t>(ya) * w + xa) * 4;
      const std::uint8_t* p10 = base + (static_cast<std::size_t>(ya) * w + xb) * 4;
      const std::uint8_t* p01 = base + (static_cast<std::size_t>(yb) * w + xa) * 4;
      const std::uint8_t* p11 = base + (static_cast<std::size_t>(yb) * w + xb) * 4;
      const auto mix = [&](int k) {
        const int top = p00[k] * (256 - wx) + p10[k] * wx;
        const int bottom = p01[k] * (256 - wx) + p11[k] * wx;
        return (top * (256 - wy) + bottom * wy + 32768) >> 16;
      };
      const int a = (mix(3) * alpha + 128) >> 8;
      if (a == 0) continue;
      std::uint32_t rgb = 0;
      if (!shadow) {
        int r = mix(0), g = mix(1), b = mix(2);
        if (!plain) {
          r = (r * at.r + 127) / 255;
          g = (g * at.g + 127) / 255;
          b = (b * at.b + 127) / 255;
        }
        rgb = static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
              static_cast<std::uint32_t>(b);
      }
      if (top_a == 0) {
        line[i] = static_cast<std::uint32_t>(a) << 24 | rgb;
        continue;
      }
      // Beneath a part-clear pixel: it covers top_a of this one.
      const int under = (a * (255 - top_a) + 127) / 255, sum = top_a + under;
      if (sum == 0) continue;
      std::uint32_t mixed = static_cast<std::uint32_t>(sum) << 24;
      for (int shift : {16, 8, 0}) {
        const int c_top = static_cast<int>(above >> shift & 255);
        const int c_under = static_cast<int>(rgb >> shift & 255);
        mixed |= static_cast<std::uint32_t>((c_top * top_a + c_under * under + sum / 2) / sum)
                 << shift;
      }
      line[i] = mixed;
    }
  }
}

}  // namespace sdl
