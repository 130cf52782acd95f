// Rasterises the app's fonts as a launch would, with rt::load_font, and
// writes them out baked for the desktop app to embed:
//
//   ft_font_bake OUT FONT_DIR
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/font_table.h"
#include "platform/desktop_art/baked_fonts.h"
#include "wheel/wheel_labels.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: ft_font_bake OUT FONT_DIR\n");
    return 2;
  }
  std::vector<rt::Font> fonts(app::font_table.size());
  for (const app::FontDef& def : app::font_table) {
    const std::string path = std::string(argv[2]) + "/" + def.file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!rt::load_font(bytes, def.size, def.name, fonts[def.id],
                       def.names_only ? wheel::label_characters() : std::string_view{})) {
      std::fprintf(stderr, "ft_font_bake: cannot rasterise %s from %s\n", def.name, path.c_str());
      return 1;
    }
  }
  const std::string baked = desktop_art::bake_fonts(fonts);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(baked.data(), static_cast<std::streamsize>(baked.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "ft_font_bake: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
