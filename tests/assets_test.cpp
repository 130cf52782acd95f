// The app's art as the desktop loads it: fonts baked by the build, the
// wheel's images stored as compressed RGBA.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/embedded.h"
#include "app/font_source.h"
#include "app/font_table.h"
#include "platform/desktop_art/baked_fonts.h"
#include "platform/desktop_art/raw_art.h"
#include "runtime/stb.h"
#include "wheel/wheel_labels.h"

namespace {

std::span<const std::uint8_t> bake() { return app::embedded("fonts.baked"); }

// The build's bake holds exactly what a launch would rasterise: every metric,
// every glyph, every atlas byte.
TEST(BakedFonts, AreTheFontsALaunchRasterises) {
  std::vector<rt::Font> baked(app::font_table.size());
  ASSERT_TRUE(desktop_art::read_baked_fonts(bake(), 0, common::font_count, baked));
  for (const app::FontDef& def : app::font_table) {
    rt::Font made;
    const app::FontSource source = app::font_source(def);
    ASSERT_TRUE(rt::load_font(app::embedded(source.file), def.size, def.name, made, source.only,
                              source.extra, app::embedded(source.more)));
    const rt::Font& b = baked[def.id];
    SCOPED_TRACE(def.name + std::string(" ") + std::to_string(def.size));
    EXPECT_EQ(b.name, made.name);
    EXPECT_EQ(b.size, made.size);
    EXPECT_EQ(b.ascent, made.ascent);
    EXPECT_EQ(b.line_height, made.line_height);
    EXPECT_EQ(b.atlas_width, made.atlas_width);
    EXPECT_EQ(b.atlas_height, made.atlas_height);
    EXPECT_TRUE(b.atlas == made.atlas);
    EXPECT_EQ(b.codes, made.codes);
    ASSERT_EQ(b.glyphs.size(), made.glyphs.size());
    for (std::size_t g = 0; g < made.glyphs.size(); ++g) {
      const rt::Glyph &x = b.glyphs[g], &y = made.glyphs[g];
      EXPECT_TRUE(x.x0 == y.x0 && x.y0 == y.y0 && x.x1 == y.x1 && x.y1 == y.y1 && x.u0 == y.u0 &&
                  x.v0 == y.v0 && x.u1 == y.u1 && x.v1 == y.v1 && x.advance == y.advance)
          << "glyph " << g;
    }
  }
}

// A bake cut short or not a bake at all is refused, leaving the fonts as they
// were, so the launch rasterises them instead; a part of one is read alone.
TEST(BakedFonts, RefuseBadBytesAndReadAPartAlone) {
  const std::span<const std::uint8_t> whole = bake();
  ASSERT_GT(whole.size(), 100u);
  std::vector<std::uint8_t> wrong_magic(whole.begin(), whole.end());
  wrong_magic[0] = 'X';
  struct Case {
    const char* what;
    std::span<const std::uint8_t> bytes;
    int first, last;
  };
  const Case cases[] = {
      {"empty", {}, 0, 1},
      {"the header alone", whole.first(8), 0, 1},
      {"cut inside the first atlas", whole.first(whole.size() / 8), 0, 1},
      {"cut before its end", whole.first(whole.size() - 1), 0, common::font_count},
      {"not a bake", wrong_magic, 0, 1},
      {"more fonts than it holds", whole, 0, common::font_count + 1},
  };
  for (const Case& c : cases) {
    std::vector<rt::Font> fonts(common::font_count + 1);
    fonts[0].name = "untouched";
    EXPECT_FALSE(desktop_art::read_baked_fonts(c.bytes, c.first, c.last, fonts)) << c.what;
    EXPECT_EQ(fonts[0].name, "untouched") << c.what;
  }

  std::vector<rt::Font> fonts(common::font_count);
  ASSERT_TRUE(
      desktop_art::read_baked_fonts(whole, common::font_wheel_bold, common::font_count, fonts));
  EXPECT_TRUE(fonts[common::font_button].atlas.empty());
  EXPECT_EQ(fonts[common::font_wheel_bold].name, "font_wheel_bold");
  EXPECT_FALSE(fonts[common::font_count - 1].atlas.empty());
}

// The stored sprites are the very pixels the PNGs the build drew decode to,
// edges bled, so bleeding them again (as the renderer did at every launch)
// would change nothing.
TEST(RawArt, HoldsThePixelsOfThePngItWasMadeFromBled) {
  for (const std::string name :
       {"spr_button", "spr_button_mask", "spr_button_arrow_0", "spr_button_arrow_1", "spr_textbox",
        "spr_button_toggle_to_classic", "spr_button_toggle_to_new", "spr_button_search",
        "spr_flavour_wheel_classic", "spr_flavour_wheel_plain"}) {
    std::ifstream in(std::string(FT_ART_DIR) + "/" + name + ".png", std::ios::binary);
    const std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), {}};
    int w = 0, h = 0, channels = 0;
    unsigned char* px =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
    ASSERT_NE(px, nullptr) << name;
    const std::vector<std::uint8_t> want =
        desktop_art::bleed_edges(w, h, 1, {px, static_cast<std::size_t>(w) * h * 4});
    stbi_image_free(px);
    int rw = 0, rh = 0;
    std::vector<std::uint8_t> got;
    ASSERT_TRUE(desktop_art::decode_raw_art(app::embedded(name + ".rgba.zst"), rw, rh, got))
        << name;
    EXPECT_EQ(rw, w);
    EXPECT_EQ(rh, h);
    EXPECT_TRUE(got == want) << name;
    EXPECT_TRUE(desktop_art::bleed_edges(w, h, 1, got) == got) << name;
  }
}

// Stored art that is cut, foreign or says another size than it holds is
// refused before anything is made for it.
TEST(RawArt, RefusesBadBytes) {
  const std::vector<std::uint8_t> pixels(8 * 4 * 4, 200);
  const std::string good = desktop_art::encode_raw_art(8, 4, pixels);
  const auto bytes = [](std::string s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
  std::string wider = good;
  wider[4] = 9;
  std::string huge = good;
  huge[6] = 0x7f;
  std::string foreign = good;
  foreign[0] = 'P';
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"empty", {}},
      {"the header alone", bytes(good.substr(0, 12))},
      {"cut", bytes(good.substr(0, good.size() - 3))},
      {"not ours", bytes(foreign)},
      {"one column more than it holds", bytes(wider)},
      {"too large to be art", bytes(huge)},
  };
  for (const auto& [what, b] : cases) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> out{1, 2, 3};
    EXPECT_FALSE(desktop_art::decode_raw_art(b, w, h, out)) << what;
    EXPECT_TRUE(out.empty()) << what;
  }
  int w = 0, h = 0;
  std::vector<std::uint8_t> out;
  ASSERT_TRUE(desktop_art::decode_raw_art(bytes(good), w, h, out));
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 4);
  EXPECT_TRUE(out == pixels);
}

}  // namespace
