// The sprites and fonts of the app, loaded once at start-up and shared by the
// core (sizes, origins, masks, glyph metrics) and the platform (pixels).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/font.h"
#include "runtime/sprite.h"

namespace rt {

// Art whose pixels a host takes rather than the assets keeping them once it
// has them on the GPU, and art it makes after its first frame, beside the
// app: the sprites and fonts only some scenes show. Until finish() the late
// sprites have their sizes, origins and frame counts but no mask or box, and
// the late fonts are empty.
class PlatformArt {
 public:
  virtual ~PlatformArt() = default;
  // Starts making the late art, on a thread of its own where there are threads.
  virtual void start() = 0;
  // It is made, and finish() would not wait.
  virtual bool ready() const = 0;
  // Waits for it and puts it in place; once done, later calls do nothing. A
  // scene that shows late art calls this first, so what it draws never
  // depends on how soon the art was made.
  virtual void finish() = 0;
  virtual bool finished() const = 0;
  // The RGBA (straight alpha, frames stacked) of a sprite whose rgba the
  // assets do not hold, and the atlas of such a font: the first call hands
  // over what was made, later ones make it again (a host whose textures were
  // lost). Empty for late art before finish() and for art the assets hold.
  virtual std::vector<std::uint8_t> sprite_pixels(int sprite) = 0;
  virtual std::vector<std::uint8_t> font_atlas(int font) = 0;
};

struct Assets {
  std::vector<Sprite> sprites;
  std::vector<Font> fonts;
  std::shared_ptr<PlatformArt> platform_art;  // null: the assets hold every pixel
};

// Puts late art in place before a scene that shows it.
inline void finish_late_art(const Assets& assets) {
  if (assets.platform_art) assets.platform_art->finish();
}

}  // namespace rt
