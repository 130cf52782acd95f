#include "app/assets.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "app/art_decoder.h"
#include "app/embedded.h"
#include "app/font_source.h"
#include "app/font_table.h"
#include "runtime/stb.h"
#include "wheel/wheel_labels.h"
#include "wheel/wheel_layout.h"

namespace app {

namespace {

using namespace common;

// Origins: the bar and its tap area are anchored 288 px from their left edge,
// so the bar is centred on the label and the area runs on over the arrow,
// which sits 12 px to the right of the bar. The card's, the wheel's and the
// mode switch tabs' origins are their centres.
const SpriteDef sprite_table[] = {
    {spr_button, "spr_button", {"spr_button.png"}, 288, 52},
    {spr_button_mask, "spr_button_mask", {"spr_button_mask.png"}, 288, 52},
    {spr_button_arrow,
     "spr_button_arrow",
     {"spr_button_arrow_0.png", "spr_button_arrow_1.png"},
     -300,
     52},
    {spr_textbox, "spr_textbox", {"spr_textbox.png"}, 320, 320},
    {spr_flavour_wheel_classic,
     "spr_flavour_wheel_classic",
     {"spr_flavour_wheel_classic.png"},
     wheel::art_size / 2.0,
     wheel::art_size / 2.0},
    {spr_button_toggle_to_classic,
     "spr_button_toggle_to_classic",
     {"spr_button_toggle_to_classic.png"},
     24,
     72},
    {spr_button_toggle_to_new,
     "spr_button_toggle_to_new",
     {"spr_button_toggle_to_new.png"},
     24,
     72},
    {spr_flavour_wheel_plain,
     "spr_flavour_wheel_plain",
     {"spr_flavour_wheel_plain.png"},
     wheel::art_size / 2.0,
     wheel::art_size / 2.0},
    {spr_button_search, "spr_button_search", {"spr_button_search.png"}, 28, 44},
};

// The provided image keeps the origin of the sprite it stands in for.
bool take_provided(const SpriteDef& def, const ProvidedImage& image, rt::Sprite& out) {
  const auto frames = static_cast<int>(def.frames.size());
  if (image.width <= 0 || image.height <= 0 || image.height % frames != 0) return false;
  const std::uint64_t bytes = static_cast<std::uint64_t>(image.width) * image.height * 4;
  if (image.rgba.size() != bytes) return false;
  out = rt::make_sprite(def.name, image.width, image.height / frames, frames,
                        {image.rgba.begin(), image.rgba.end()}, def.xorigin, def.yorigin);
  return true;
}

const ArtDecoder plain{};

}  // namespace

std::span<const SpriteDef> sprite_defs() { return sprite_table; }

const SpriteDef& sprite_def(SpriteId id) {
  for (const SpriteDef& def : sprite_table)
    if (def.id == id) return def;
  return sprite_table[0];
}

const ArtDecoder& plain_decoder() { return plain; }

bool ArtDecoder::has_frame(std::string_view png) const { return !embedded(png).empty(); }

bool ArtDecoder::decode_frame(std::string_view png, int& w, int& h,
                              std::vector<std::uint8_t>& rgba) const {
  const auto bytes = embedded(png);
  if (bytes.empty()) return false;
  int channels = 0;
  unsigned char* px =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!px) return false;
  rgba.insert(rgba.end(), px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

// The wheel's names' fonts only with the characters the names use.
bool ArtDecoder::load_fonts(std::vector<rt::Font>& fonts, int first, int last, const char** error,
                            bool /*atlases*/) const {
  for (int i = first; i < last; ++i) {
    const FontDef& def = font_table[i];
    const FontSource source = font_source(def);
    if (!rt::load_font(embedded(source.file), def.size, def.name, fonts[def.id], source.only,
                       source.extra, embedded(source.more))) {
      if (error) *error = def.name;
      return false;
    }
  }
  return true;
}

void ArtDecoder::beside(const std::function<void()>& aside,
                        const std::function<void()>& rest) const {
  aside();
  rest();
}

bool sprite_embedded(const SpriteDef& def, const ArtDecoder& decoder) {
  for (const char* frame : def.frames)
    if (decoder.has_frame(frame)) return true;
  return false;
}

bool load_sprite(const SpriteDef& def, const ArtDecoder& decoder, rt::Sprite& out) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  for (const char* frame : def.frames) {
    int w = 0, h = 0;
    const bool first = rgba.empty();
    if (!decoder.decode_frame(frame, w, h, rgba) || (!first && (w != width || h != height)))
      return false;
    width = w;
    height = h;
  }
  out = rt::make_sprite(def.name, width, height, static_cast<int>(def.frames.size()),
                        std::move(rgba), def.xorigin, def.yorigin);
  return true;
}

bool load_assets(rt::Assets& out, const char** error, std::span<const ProvidedImage> provided,
                 const ArtDecoder& decoder) {
  out.sprites.assign(sprite_count, {});
  out.fonts.assign(font_count, {});
  out.platform_art.reset();
  // Each sprite's outcome: false where it is missing or unreadable.
  std::array<bool, sprite_count> made{};
  const auto make = [&](const SpriteDef& def) {
    const ProvidedImage* image = nullptr;
    for (const ProvidedImage& p : provided)
      if (p.id == def.id) image = &p;
    rt::Sprite& sprite = out.sprites[def.id];
    if (!image && optional(def.id) && !sprite_embedded(def, decoder)) return true;
    return image ? take_provided(def, *image, sprite) : load_sprite(def, decoder, sprite);
  };
  // The plain wheel is only drawn once the wheel is zoomed, yet it takes as
  // long to decode as the rest of the art together: it decodes beside the
  // rest (on a thread of its own where the decoder has threads).
  const SpriteDef& plain_wheel = sprite_def(spr_flavour_wheel_plain);
  decoder.beside([&] { made[plain_wheel.id] = make(plain_wheel); },
                 [&] {
                   for (const SpriteDef& def : sprite_table)
                     if (&def != &plain_wheel) made[def.id] = make(def);
                 });
  for (const SpriteDef& def : sprite_table)
    if (!made[def.id]) {
      if (error) *error = def.name;
      return false;
    }
  return decoder.load_fonts(out.fonts, 0, font_count, error, true);
}

}  // namespace app
