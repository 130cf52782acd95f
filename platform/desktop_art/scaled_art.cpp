/*
 * Finds embedded art by a name that carries its scale and turns it into sprites and fonts. Sprites
 * come only from stored frames, decoded and stacked in one buffer. Fonts come from the unpacked
 * bake where it can serve, and are otherwise rasterised from their font files at the scaled size.
 */
#include "platform/desktop_art/scaled_art.h"

#include <zstd.h>

#include <cmath>
#include <cstdio>
#include <span>

#include "app/art_decoder.h"
#include "app/embedded.h"
#include "app/font_source.h"
#include "app/font_table.h"
#include "lexicon/language.h"
#include "platform/desktop_art/baked_fonts.h"
#include "platform/desktop_art/raw_art.h"

namespace desktop_art {

namespace {

// Larger than any bake of the app's fonts at a scale the build makes.
constexpr unsigned long long max_bake_bytes = 64ull << 20;

std::string bake_name(double scale) { return scaled_name("fonts.baked", scale) + ".zst"; }

// The baked fonts at scale, unpacked; empty when the build made none there.
std::vector<std::uint8_t> unpacked_bake(double scale) {
  if (scale != baked_font_scale) return {};
  const auto packed = app::embedded(bake_name(scale));
  if (packed.empty()) return {};
  const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
  // The size is checked before the allocation, since the frame's own header supplies it.
  if (size == ZSTD_CONTENTSIZE_ERROR || size == ZSTD_CONTENTSIZE_UNKNOWN || size > max_bake_bytes)
    return {};
  std::vector<std::uint8_t> out(size);
  const std::size_t got = ZSTD_decompress(out.data(), out.size(), packed.data(), packed.size());
  if (ZSTD_isError(got) || got != size) return {};
  return out;
}

// A stored frame at exactly scale, appended to rgba; its size must be the
// others'.
bool add_frame(const char* png, double scale, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  const auto raw = app::embedded(scaled_name(png, scale));
  int fw = 0, fh = 0;
  std::vector<std::uint8_t> px;
  if (raw.empty() || !decode_raw_art(raw, fw, fh, px)) return false;
  // One width and height describe the whole stack, so the first frame sets them and a later one
  // that differs fails the sprite.
  if (!rgba.empty() && (fw != w || fh != h)) return false;
  w = fw;
  h = fh;
  if (rgba.empty())
    rgba.swap(px);
  else
    rgba.insert(rgba.end(), px.begin(), px.end());
  return true;
}

}  // namespace

std::string scaled_name(std::string_view png, double scale) {
  char at[32];
  // %g drops trailing zeros, so 2 becomes "@2x" and 1.5 becomes "@1.5x".
  std::snprintf(at, sizeof at, "@%gx", scale);
  const std::string_view stem = png.substr(0, png.rfind('.'));
  std::string name(stem);
  name += at;
  if (png.ends_with(".png"))
    name += ".rgba.zst";
  else
    name += png.substr(stem.size());
  return name;
}

bool scaled_sprite(int sprite, double scale, ScaledSprite& out) {
  if (sprite < 0 || sprite >= app::sprite_count) return false;
  const app::SpriteDef& def = app::sprite_def(static_cast<app::SpriteId>(sprite));
  // The first stored scale at or above the one asked for, else the largest.
  const double* pick = nullptr;
  for (const double& s : art_scales) {
    if (app::embedded(scaled_name(*def.frames.begin(), s)).empty()) continue;
    // This relies on art_scales ascending. With all three stored, asking for 1.8 takes 1.5, moves
    // on to 2 and stays there; asking for 4 ends at 3.
    if (!pick || *pick < scale) pick = &s;
  }
  if (!pick) return false;
  // Built aside, so out keeps its old contents if a later frame is missing or does not fit.
  ScaledSprite made;
  made.scale = *pick;
  for (const char* png : def.frames)
    if (!add_frame(png, made.scale, made.width, made.height, made.rgba)) return false;
  out = std::move(made);
  return true;
}

bool fonts_at(double scale, std::span<const rt::Font> base, const std::vector<bool>& wanted,
              std::vector<rt::Font>& out) {
  const std::size_t n = app::font_table.size();
  // The vectors are indexed by font id below, so the caller sizes them to the font table
  // beforehand.
  if (out.size() < n || wanted.size() < n || base.size() < n) return false;
  const std::vector<std::uint8_t> bake = unpacked_bake(scale);
  for (const app::FontDef& def : app::font_table) {
    if (!wanted[def.id]) continue;
    // The bake is passed over while lexicon::language() is set; a font it cannot supply falls
    // through to rasterising.
    if (!bake.empty() && !lexicon::language() && read_baked_fonts(bake, def.id, def.id + 1, out))
      continue;
    const app::FontSource source = app::font_source(def);
    if (!rt::load_font(app::embedded(source.file), def.size * scale, def.name, out[def.id],
                       source.only, source.extra, app::embedded(source.more)))
      return false;
  }
  return true;
}

}  // namespace desktop_art
