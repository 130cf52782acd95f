/*
 * Decodes the embedded picture into a temporary buffer, then copies it into a surface that owns
 * its pixels.
 */
#include "platform/sdl/window_icon.h"

#include <cstring>

#include "app/embedded.h"
#include "runtime/stb.h"

namespace sdl {

SDL_Surface* load_window_icon() {
  const auto bytes = app::embedded("icon.png");
  if (bytes.empty()) return nullptr;
  int w = 0, h = 0, channels = 0;
  unsigned char* px =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!px) return nullptr;
  // RGBA32 means bytes in that order on either endianness, as stb_image writes them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (icon) {
    // Row by row, as the surface's pitch may exceed w * 4.
    for (int y = 0; y < h; ++y)
      std::memcpy(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch, px + y * w * 4,
                  static_cast<std::size_t>(w) * 4);
  }
  stbi_image_free(px);
  return icon;
}

}  // namespace sdl
