// How the art compiled into the app is decoded, for a build that stores it
// in forms of its own or loads it its own way (the desktop's:
// platform/desktop_art/). load_assets (assets.h) is written on these.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "app/assets.h"
#include "runtime/font.h"
#include "runtime/sprite.h"

namespace app {

// A sprite as the app embeds it.
struct SpriteDef {
  SpriteId id;
  const char* name;
  std::initializer_list<const char*> frames;  // embedded PNGs, one a frame
  double xorigin, yorigin;
};

// Every sprite's, in id order.
std::span<const SpriteDef> sprite_defs();
const SpriteDef& sprite_def(SpriteId id);

// The art only the wheel's scene shows, which a host may make after its
// first frame (rt::PlatformArt): the wheel's two images, and its names'
// fonts, the last of the font table.
inline constexpr SpriteId late_sprites[] = {common::spr_flavour_wheel_classic,
                                            common::spr_flavour_wheel_plain};
inline constexpr bool late(SpriteId id) { return id == late_sprites[0] || id == late_sprites[1]; }
inline constexpr int first_late_font = common::font_wheel_bold;

// The plain way, as the browser's build embeds the art: each frame a PNG,
// each font its font file, rasterised now, and all of it on the caller's
// thread. A build that stores the art in other forms or decodes it on
// threads overrides what differs.
class ArtDecoder {
 public:
  virtual ~ArtDecoder() = default;
  // Whether a frame, named by its PNG, is embedded in any form.
  virtual bool has_frame(std::string_view png) const;
  // Its pixels, appended to rgba.
  virtual bool decode_frame(std::string_view png, int& w, int& h,
                            std::vector<std::uint8_t>& rgba) const;
  // Fonts [first, last) of the font table into fonts[first, last); false,
  // with the name of the one that failed in error, if one cannot be made. A
  // form that can give a font's atlas again later may leave it out unless
  // atlases asks for it (the sizes are set either way).
  virtual bool load_fonts(std::vector<rt::Font>& fonts, int first, int last, const char** error,
                          bool atlases) const;
  // Runs aside and rest, and returns once both are done: here aside first,
  // then rest.
  virtual void beside(const std::function<void()>& aside, const std::function<void()>& rest) const;
};

// Its frames decoded by decoder and stacked; false if one is missing or
// unreadable, or they differ in size.
bool load_sprite(const SpriteDef& def, const ArtDecoder& decoder, rt::Sprite& out);
// Whether any of its frames is embedded.
bool sprite_embedded(const SpriteDef& def, const ArtDecoder& decoder);

}  // namespace app
