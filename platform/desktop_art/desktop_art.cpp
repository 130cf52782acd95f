#include "platform/desktop_art/desktop_art.h"

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "app/embedded.h"
#include "lexicon/language.h"
#include "platform/desktop_art/baked_fonts.h"
#include "platform/desktop_art/raw_art.h"
#include "runtime/stb.h"

namespace desktop_art {

namespace {

using app::SpriteDef;
using app::SpriteId;

// The build's raw form of a frame's PNG, where it made one (raw_art.h).
std::span<const std::uint8_t> embedded_raw(std::string_view png) {
  std::string name(png.substr(0, png.rfind('.')));
  name += ".rgba.zst";
  return app::embedded(name);
}

std::span<const std::uint8_t> bake() { return app::embedded("fonts.baked"); }

class Decoder final : public app::ArtDecoder {
 public:
  bool has_frame(std::string_view png) const override {
    return !embedded_raw(png).empty() || ArtDecoder::has_frame(png);
  }

  bool decode_frame(std::string_view png, int& w, int& h,
                    std::vector<std::uint8_t>& rgba) const override {
    const auto raw = embedded_raw(png);
    if (raw.empty()) return ArtDecoder::decode_frame(png, w, h, rgba);
    std::vector<std::uint8_t> px;
    if (!decode_raw_art(raw, w, h, px)) return false;
    if (rgba.empty())
      rgba.swap(px);
    else
      rgba.insert(rgba.end(), px.begin(), px.end());
    return true;
  }

  // From the bake, their atlases left in it unless asked for; rasterised now
  // if it does not hold them.
  bool load_fonts(std::vector<rt::Font>& fonts, int first, int last, const char** error,
                  bool atlases) const override {
    // The bake holds the English fonts alone.
    return (!lexicon::language() && read_baked_fonts(bake(), first, last, fonts, atlases)) ||
           ArtDecoder::load_fonts(fonts, first, last, error, atlases);
  }

  void beside(const std::function<void()>& aside,
              const std::function<void()>& rest) const override {
    std::jthread thread(aside);
    rest();
  }
};

const Decoder desktop{};

// An embedded frame's size, from its header alone.
bool frame_size(const char* frame, int& w, int& h) {
  if (const auto raw = embedded_raw(frame); !raw.empty()) return raw_art_size(raw, w, h);
  const auto bytes = app::embedded(frame);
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
    for (const SpriteId id : app::late_sprites) wanted_[id] = sprites_[id].frame_count > 0;
  }
  ~GpuArt() override { join(); }

  // Hands over the RGBA of a sprite loaded already: the sprite keeps its alpha.
  void take(SpriteId id) { pixels_[id] = for_gpu(id, rt::take_rgba(sprites_[id])); }

  void start() override {
    if (started_) return;
    started_ = true;
    thread_ = std::thread([this] { make(); });
  }
  bool ready() const override { return done_.load(std::memory_order_acquire); }
  bool finished() const override { return finished_; }

  void finish() override {
    if (finished_) return;
    start();
    join();
    if (!done_) make();
    finished_ = true;
    for (const SpriteId id : app::late_sprites)
      if (wanted_[id] && made_sprites_[id].frame_count > 0)
        sprites_[id] = std::move(made_sprites_[id]);
    for (int f = app::first_late_font; f < app::font_count; ++f)
      fonts_[f] = std::move(made_fonts_[f]);
  }

  std::vector<std::uint8_t> sprite_pixels(int sprite) override {
    if (sprite < 0 || sprite >= app::sprite_count) return {};
    const auto id = static_cast<SpriteId>(sprite);
    if (app::late(id) && (!finished_ || !wanted_[id])) return {};
    if (!pixels_[id].empty()) return std::move(pixels_[id]);
    rt::Sprite again;
    if (!sprites_[id].rgba.empty() || !app::load_sprite(app::sprite_def(id), desktop, again))
      return {};
    return for_gpu(id, std::move(again.rgba));
  }

  std::vector<std::uint8_t> font_atlas(int font) override {
    if (font < 0 || font >= app::font_count || !fonts_[font].atlas.empty()) return {};
    if (font >= app::first_late_font && !finished_) return {};
    std::vector<rt::Font> one(app::font_count);
    if (read_baked_fonts(bake(), font, font + 1, one)) return std::move(one[font].atlas);
    return {};
  }

 private:
  // Pixels as they are handed over: with their edges bled, as the stored
  // form comes; a sprite that came as a PNG is bled here. The sizes read
  // are set before the worker starts and not changed while it runs.
  std::vector<std::uint8_t> for_gpu(SpriteId id, std::vector<std::uint8_t> rgba) const {
    for (const char* frame : app::sprite_def(id).frames)
      if (embedded_raw(frame).empty()) {
        const rt::Sprite& s = sprites_[id];
        return bleed_edges(s.width, s.height, s.frame_count, rgba);
      }
    return rgba;
  }

  // On the worker: everything it touches is its own until done_ is set.
  void make() {
    for (const SpriteId id : app::late_sprites) {
      rt::Sprite s;
      if (wanted_[id] && app::load_sprite(app::sprite_def(id), desktop, s)) {
        pixels_[id] = for_gpu(id, rt::take_rgba(s));
        made_sprites_[id] = std::move(s);
      }
    }
    made_fonts_.assign(app::font_count, {});
    desktop.load_fonts(made_fonts_, app::first_late_font, app::font_count, nullptr, false);
    done_.store(true, std::memory_order_release);
  }
  void join() {
    if (thread_.joinable()) thread_.join();
  }

  rt::Sprite* sprites_;
  rt::Font* fonts_;
  std::array<bool, app::sprite_count> wanted_{};
  std::array<rt::Sprite, app::sprite_count> made_sprites_{};
  std::array<std::vector<std::uint8_t>, app::sprite_count> pixels_{};
  std::vector<rt::Font> made_fonts_;
  bool started_ = false, finished_ = false;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

}  // namespace

const app::ArtDecoder& decoder() { return desktop; }

bool load_assets(rt::Assets& out, const char** error) {
  return app::load_assets(out, error, {}, desktop);
}

bool load_assets_for_gpu(rt::Assets& out, const char** error) {
  out.sprites.assign(app::sprite_count, {});
  out.fonts.assign(app::font_count, {});
  out.platform_art.reset();
  for (const SpriteDef& def : app::sprite_defs()) {
    rt::Sprite& sprite = out.sprites[def.id];
    if (app::optional(def.id) && !app::sprite_embedded(def, desktop)) continue;
    if (!(app::late(def.id) ? size_sprite(def, sprite) : app::load_sprite(def, desktop, sprite))) {
      if (error) *error = def.name;
      return false;
    }
  }
  if (!desktop.load_fonts(out.fonts, 0, app::first_late_font, error, false)) return false;
  auto art = std::make_shared<GpuArt>(out);
  for (const SpriteDef& def : app::sprite_defs())
    if (!app::late(def.id)) art->take(def.id);
  out.platform_art = std::move(art);
  return true;
}

}  // namespace desktop_art
