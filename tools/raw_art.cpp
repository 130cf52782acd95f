// Stores a PNG of the app's art as its raw RGBA compressed with zstd, decoded
// here with the same stb_image the app would decode the PNG with, its edges
// bled as the desktop's renderer wants them:
//
//   ft_raw_art IN.png OUT
#include "platform/desktop_art/raw_art.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/stb.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ft_raw_art IN.png OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), {}};
  int w = 0, h = 0, channels = 0;
  unsigned char* px =
      stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (!px) {
    std::fprintf(stderr, "ft_raw_art: cannot decode %s\n", argv[1]);
    return 1;
  }
  const std::vector<std::uint8_t> bled = desktop_art::bleed_edges(
      w, h, 1, {px, static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4});
  stbi_image_free(px);
  const std::string stored = desktop_art::encode_raw_art(w, h, bled);
  std::ofstream out(argv[2], std::ios::binary);
  out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
  if (stored.empty() || !out.flush()) {
    std::fprintf(stderr, "ft_raw_art: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
