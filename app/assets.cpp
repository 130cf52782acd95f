#include "app/assets.h"

#include <array>
#include <atomic>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#if FT_DECODE_THREAD
#include <thread>
#endif
#include <vector>

#include "app/embedded.h"
#include "app/font_table.h"
#if FT_BAKED_FONTS
#include "app/baked_fonts.h"
#endif
#if FT_RAW_ART
#include "app/raw_art.h"
#endif
#include "runtime/stb.h"
#include "wheel/wheel_labels.h"
#include "wheel/wheel_layout.h"

namespace app {

namespace {

using namespace common;

struct SpriteDef {
  SpriteId id;
  const char* name;
  std::initializer_list<const char*> frames;  // embedded PNGs, one a frame
  double xorigin, yorigin;
};

// Origins: the bar and its tap area are anchored 288 px from their left edge,
// so the bar is centred on the label and the area runs on over the arrow,
// which sits 12 px to the right of the bar. The card's, the wheel's and the
// mode switch tabs' origins are their centres.
const SpriteDef sprite_defs[] = {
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

// The build's raw form of a frame's PNG, where it made one (raw_art.h).
std::span<const std::uint8_t> embedded_raw(std::string_view png) {
#if FT_RAW_ART
  std::string name(png.substr(0, png.rfind('.')));
  name += ".rgba.zst";
  return embedded(name);
#else
  (void)png;
  return {};
#endif
}

bool none_embedded(const SpriteDef& def) {
  for (const char* frame : def.frames)
    if (!embedded(frame).empty() || !embedded_raw(frame).empty()) return false;
  return true;
}

// A frame's pixels, from its raw form or else its PNG, appended to rgba.
bool decode_frame(const char* frame, int& w, int& h, std::vector<std::uint8_t>& rgba) {
#if FT_RAW_ART
  if (const auto raw = embedded_raw(frame); !raw.empty()) {
    std::vector<std::uint8_t> px;
    if (!decode_raw_art(raw, w, h, px)) return false;
    if (rgba.empty())
      rgba.swap(px);
    else
      rgba.insert(rgba.end(), px.begin(), px.end());
    return true;
  }
#endif
  const auto bytes = embedded(frame);
  if (bytes.empty()) return false;
  int channels = 0;
  unsigned char* px =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!px) return false;
  rgba.insert(rgba.end(), px, px + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

bool load_sprite(const SpriteDef& def, rt::Sprite& out) {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  for (const char* frame : def.frames) {
    int w = 0, h = 0;
    const bool first = rgba.empty();
    if (!decode_frame(frame, w, h, rgba) || (!first && (w != width || h != height))) return false;
    width = w;
    height = h;
  }
  out = rt::make_sprite(def.name, width, height, static_cast<int>(def.frames.size()),
                        std::move(rgba), def.xorigin, def.yorigin);
  return true;
}

}  // namespace

// The plain wheel is only drawn once the wheel is zoomed, yet it takes as
// long to decode as the rest of the art together: it decodes on a thread of
// its own meanwhile (where there are threads), and is waited for at the end.
class Beside {
 public:
  template <class F>
  explicit Beside(F f) {
#if FT_DECODE_THREAD
    thread_ = std::thread(std::move(f));
#else
    f();
#endif
  }
  void wait() {
#if FT_DECODE_THREAD
    if (thread_.joinable()) thread_.join();
#endif
  }
  ~Beside() { wait(); }

 private:
#if FT_DECODE_THREAD
  std::thread thread_;
#endif
};

namespace {

const SpriteDef& def_of(SpriteId id) {
  for (const SpriteDef& def : sprite_defs)
    if (def.id == id) return def;
  return sprite_defs[0];
}

#if FT_GPU_ART
bool late(SpriteId id) { return id == spr_flavour_wheel_classic || id == spr_flavour_wheel_plain; }
#endif

// Fonts [first, last) of the table, baked at build time where the build
// baked them (their atlases left in the bake unless asked for), else
// rasterised now; the wheel's names' fonts only with the characters the
// names use.
bool load_fonts(std::vector<rt::Font>& fonts, int first, int last, const char** error,
                bool atlases = true) {
#if FT_BAKED_FONTS
  if (read_baked_fonts(embedded("fonts.baked"), first, last, fonts, atlases)) return true;
#else
  (void)atlases;
#endif
  for (int i = first; i < last; ++i) {
    const FontDef& def = font_table[i];
    if (!rt::load_font(embedded(def.file), def.size, def.name, fonts[def.id],
                       def.names_only ? wheel::label_characters() : std::string_view{})) {
      if (error) *error = def.name;
      return false;
    }
  }
  return true;
}

#if FT_GPU_ART
// An embedded frame's size, from its header alone.
bool frame_size(const char* frame, int& w, int& h) {
#if FT_RAW_ART
  if (const auto raw = embedded_raw(frame); !raw.empty()) return raw_art_size(raw, w, h);
#endif
  const auto bytes = embedded(frame);
  int channels = 0;
  return stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels);
}

// A late sprite's sizes, so the core can lay it out before its pixels are
// decoded.
bool size_sprite(const SpriteDef& def, rt::Sprite& out) {
  int w = 0, h = 0;
  if (def.frames.size() != 1 || !frame_size(*def.frames.begin(), w, h)) return false;
  out = rt::Sprite{};
  out.name = def.name;
  out.width = w;
  out.height = h;
  out.frame_count = 1;
  out.xorigin = def.xorigin;
  out.yorigin = def.yorigin;
  return true;
}

// The art as a GPU host takes it. Its pixels are handed over at upload and
// made again only if the GPU loses them: the sprites decoded again, the
// fonts' atlases read from the bake again. The wheel's images and its
// names' fonts are made once the host starts them; the worker fills its own
// copies and finish() moves them into the assets on the host's thread, so
// nothing the core reads changes under it.
class GpuArt final : public rt::PlatformArt {
 public:
  // The sprites' and fonts' storage stays put when the assets are moved.
  explicit GpuArt(rt::Assets& assets)
      : sprites_(assets.sprites.data()), fonts_(assets.fonts.data()) {
    for (const SpriteId id : late_ids_) wanted_[id] = sprites_[id].frame_count > 0;
  }
  ~GpuArt() override { join(); }

  // Hands over the RGBA of a sprite loaded already: the sprite keeps its alpha.
  void take(SpriteId id) { pixels_[id] = for_gpu(id, rt::take_rgba(sprites_[id])); }

  void start() override {
    if (started_) return;
    started_ = true;
#if FT_DECODE_THREAD
    thread_ = std::thread([this] { make(); });
#endif
  }
  bool ready() const override { return done_.load(std::memory_order_acquire); }
  bool finished() const override { return finished_; }

  void finish() override {
    if (finished_) return;
    start();
    join();
    if (!done_) make();
    finished_ = true;
    for (const SpriteId id : late_ids_)
      if (wanted_[id] && made_sprites_[id].frame_count > 0)
        sprites_[id] = std::move(made_sprites_[id]);
    for (int f = font_wheel_bold; f < font_count; ++f) fonts_[f] = std::move(made_fonts_[f]);
  }

  std::vector<std::uint8_t> sprite_pixels(int sprite) override {
    if (sprite < 0 || sprite >= sprite_count) return {};
    const auto id = static_cast<SpriteId>(sprite);
    if (late(id) && (!finished_ || !wanted_[id])) return {};
    if (!pixels_[id].empty()) return std::move(pixels_[id]);
    rt::Sprite again;
    if (!sprites_[id].rgba.empty() || !load_sprite(def_of(id), again)) return {};
    return for_gpu(id, std::move(again.rgba));
  }

  std::vector<std::uint8_t> font_atlas(int font) override {
    if (font < 0 || font >= font_count || !fonts_[font].atlas.empty()) return {};
    if (font >= font_wheel_bold && !finished_) return {};
    std::vector<rt::Font> one(font_count);
#if FT_BAKED_FONTS
    if (read_baked_fonts(embedded("fonts.baked"), font, font + 1, one))
      return std::move(one[font].atlas);
#endif
    return {};
  }

 private:
  // Pixels as they are handed over: with their edges bled, as the stored
  // form comes; a sprite that came as a PNG is bled here. The sizes read
  // are set before the worker starts and not changed while it runs.
  std::vector<std::uint8_t> for_gpu(SpriteId id, std::vector<std::uint8_t> rgba) const {
    for (const char* frame : def_of(id).frames)
      if (embedded_raw(frame).empty()) {
        const rt::Sprite& s = sprites_[id];
        return bleed_edges(s.width, s.height, s.frame_count, rgba);
      }
    return rgba;
  }

  // On the worker: everything it touches is its own until done_ is set.
  void make() {
    for (const SpriteId id : late_ids_) {
      rt::Sprite s;
      if (wanted_[id] && load_sprite(def_of(id), s)) {
        pixels_[id] = for_gpu(id, rt::take_rgba(s));
        made_sprites_[id] = std::move(s);
      }
    }
    made_fonts_.assign(font_count, {});
    load_fonts(made_fonts_, font_wheel_bold, font_count, nullptr, false);
    done_.store(true, std::memory_order_release);
  }
  void join() {
#if FT_DECODE_THREAD
    if (thread_.joinable()) thread_.join();
#endif
  }

  static constexpr SpriteId late_ids_[] = {spr_flavour_wheel_classic, spr_flavour_wheel_plain};
  rt::Sprite* sprites_;
  rt::Font* fonts_;
  std::array<bool, sprite_count> wanted_{};
  std::array<rt::Sprite, sprite_count> made_sprites_{};
  std::array<std::vector<std::uint8_t>, sprite_count> pixels_{};
  std::vector<rt::Font> made_fonts_;
  bool started_ = false, finished_ = false;
  std::atomic<bool> done_{false};
#if FT_DECODE_THREAD
  std::thread thread_;
#endif
};

#endif  // FT_GPU_ART

}  // namespace

bool load_assets(rt::Assets& out, const char** error, std::span<const ProvidedImage> provided) {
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
    if (!image && optional(def.id) && none_embedded(def)) return true;
    return image ? take_provided(def, *image, sprite) : load_sprite(def, sprite);
  };
  const SpriteDef& plain = def_of(spr_flavour_wheel_plain);
  Beside beside([&] { made[plain.id] = make(plain); });
  for (const SpriteDef& def : sprite_defs)
    if (&def != &plain) made[def.id] = make(def);
  beside.wait();
  for (const SpriteDef& def : sprite_defs)
    if (!made[def.id]) {
      if (error) *error = def.name;
      return false;
    }
  return load_fonts(out.fonts, 0, font_count, error);
}

#if FT_GPU_ART
bool load_assets_for_gpu(rt::Assets& out, const char** error) {
  out.sprites.assign(sprite_count, {});
  out.fonts.assign(font_count, {});
  out.platform_art.reset();
  for (const SpriteDef& def : sprite_defs) {
    rt::Sprite& sprite = out.sprites[def.id];
    if (optional(def.id) && none_embedded(def)) continue;
    if (!(late(def.id) ? size_sprite(def, sprite) : load_sprite(def, sprite))) {
      if (error) *error = def.name;
      return false;
    }
  }
  if (!load_fonts(out.fonts, 0, font_wheel_bold, error, false)) return false;
  auto art = std::make_shared<GpuArt>(out);
  for (const SpriteDef& def : sprite_defs)
    if (!late(def.id)) art->take(def.id);
  out.platform_art = std::move(art);
  return true;
}

#endif  // FT_GPU_ART

}  // namespace app
