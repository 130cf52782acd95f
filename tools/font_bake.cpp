// Rasterises the app's fonts as a launch would, with rt::load_font, and
// writes them out baked for the desktop app to embed; with a scale, at their
// sizes times it, for a screen of that many pixels per logical one, the bake
// compressed with zstd (mostly empty atlas, a tenth of the bytes):
//
//   ft_font_bake OUT FONT_DIR CUT_DIR [SCALE]
//
// FONT_DIR holds the Inter faces, CUT_DIR the face cut down to the
// languages' names.
#include <zstd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/font_table.h"
#include "lexicon/language.h"
#include "platform/desktop_art/baked_fonts.h"
#include "wheel/wheel_labels.h"

int main(int argc, char** argv) {
  const double scale = argc == 5 ? std::strtod(argv[4], nullptr) : 1;
  if ((argc != 4 && argc != 5) || !(scale > 0 && scale <= 8)) {
    std::fprintf(stderr, "usage: ft_font_bake OUT FONT_DIR CUT_DIR [SCALE]\n");
    return 2;
  }
  std::vector<rt::Font> fonts(app::font_table.size());
  for (const app::FontDef& def : app::font_table) {
    const bool names = def.id == common::font_language;
    const std::string path = std::string(argv[names ? 3 : 2]) + "/" + def.file;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (!rt::load_font(bytes, def.size * scale, def.name, fonts[def.id],
                       names            ? lexicon::language_names()
                       : def.names_only ? wheel::label_characters()
                                        : std::string_view{})) {
      std::fprintf(stderr, "ft_font_bake: cannot rasterise %s from %s\n", def.name, path.c_str());
      return 1;
    }
  }
  std::string baked = desktop_art::bake_fonts(fonts);
  if (argc == 5) {
    std::string packed(ZSTD_compressBound(baked.size()), '\0');
    const std::size_t n =
        ZSTD_compress(packed.data(), packed.size(), baked.data(), baked.size(), 19);
    if (ZSTD_isError(n)) {
      std::fprintf(stderr, "ft_font_bake: cannot compress the bake\n");
      return 1;
    }
    packed.resize(n);
    baked = std::move(packed);
  }
  std::ofstream out(argv[1], std::ios::binary);
  out.write(baked.data(), static_cast<std::streamsize>(baked.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "ft_font_bake: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
