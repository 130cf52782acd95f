// The sprites and fonts of the app, loaded once at start-up and shared by the
// core (sizes, origins, masks, glyph metrics) and the platform (pixels).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/font.h"
#include "runtime/sprite.h"

namespace rt {

// Art a host may have made after its first frame, beside the app: the
// sprites and fonts only some scenes show. Until finish() its sprites have
// their sizes, origins and frame counts but no pixels, mask or box, and its
// fonts are empty.
class LateArt {
 public:
  virtual ~LateArt() = default;
  // Starts making it, on a thread of its own where there are threads.
  virtual void start() = 0;
  // Made, and finish() would not wait.
  virtual bool ready() const = 0;
  // Waits for it and puts it in place; once done, later calls do nothing. A
  // scene that shows the art calls this first, so what it draws never
  // depends on how soon the art was made.
  virtual void finish() = 0;
  virtual bool finished() const = 0;
  // A late sprite's RGBA (straight alpha, frames stacked) after finish: the
  // first call hands over the pixels made, later ones make them again (a
  // platform whose textures were lost). Empty for any other sprite.
  virtual std::vector<std::uint8_t> pixels(int sprite) = 0;
};

struct Assets {
  std::vector<Sprite> sprites;
  std::vector<Font> fonts;
  std::shared_ptr<LateArt> late;  // null: everything is here from the start
};

// Puts late art in place before a scene that shows it.
inline void finish_late_art(const Assets& assets) {
  if (assets.late) assets.late->finish();
}

}  // namespace rt
