// The sprites and fonts of the app, loaded once at start-up and shared by the
// core (sizes, origins, masks, glyph metrics) and the platform (pixels).
#pragma once
#include <vector>

#include "runtime/font.h"
#include "runtime/sprite.h"

namespace rt {

struct Assets {
  std::vector<Sprite> sprites;
  std::vector<Font> fonts;
};

}  // namespace rt
