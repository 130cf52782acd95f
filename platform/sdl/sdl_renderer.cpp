#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <numbers>
#include <thread>

#include "platform/desktop_art/raw_art.h"
#include "platform/desktop_art/scaled_art.h"
#include "platform/sdl/resample.h"

namespace sdl {

namespace {

Uint8 alpha_byte(float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

SDL_Color vertex_colour(const rt::DrawCmd& c) {
  return {c.colour.r, c.colour.g, c.colour.b, alpha_byte(c.alpha)};
}

// RGBA32 means the bytes lie in the order r, g, b, a on any endianness, which is how the art
// arrays are laid out. Rows are tightly packed, w * 4 bytes apart.
SDL_Texture* make_static(SDL_Renderer* r, const std::uint8_t* rgba, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// A new target's contents are undefined, so callers clear it before anything reads or draws it.
SDL_Texture* make_target(SDL_Renderer* r, int w, int h, SDL_BlendMode blend) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// One segment per 8 output px of rim: the flats then bulge less than a third
// of a pixel from the true circle at every bubble size, so it looks round.
int circle_segments(float radius) {
  // A radius of 40 has a rim of 251.3 px, which is 31.4 steps of 8 and so 32 segments; tiny discs
  // still get 12.
  const double n = std::ceil(2 * std::numbers::pi * radius / 8.0);
  return static_cast<int>(std::clamp(n, 12.0, static_cast<double>(max_circle_segments)));
}

// Where an upright sprite lands: its origin, scaled, on the anchor, a
// mirrored sprite flipped about it; and that origin's offset in the box. All
// times k, output px per logical px.
struct Placed {
  SDL_FRect box;
  SDL_FPoint origin;
};

Placed placed(const rt::DrawCmd& c, const rt::Sprite& s, float vx, float vy, float k) {
  const float sx = std::fabs(c.xscale), sy = std::fabs(c.yscale);
  const auto ox = static_cast<float>(c.xscale < 0 ? s.width - s.xorigin : s.xorigin) * sx;
  const auto oy = static_cast<float>(c.yscale < 0 ? s.height - s.yorigin : s.yorigin) * sy;
  return {{(c.x - vx - ox) * k, (c.y - vy - oy) * k, s.width * sx * k, s.height * sy * k},
          {ox * k, oy * k}};
}

}  // namespace

// The largest centred fit that keeps the shape. A 1080x1920 surface in a 1920x1080 output scales
// by 0.5625 to 607.5x1080, leaving 656.25 px on either side. An output of size 0 gives scale 0,
// which callers must test before dividing by it.
Letterbox letterbox(int surface_w, int surface_h, int output_w, int output_h) {
  if (surface_w <= 0 || surface_h <= 0) return {};
  const float scale =
      std::min(static_cast<float>(output_w) / surface_w, static_cast<float>(output_h) / surface_h);
  return {(output_w - surface_w * scale) / 2, (output_h - surface_h * scale) / 2, scale};
}

Renderer::Renderer(SDL_Renderer* renderer, const rt::Assets& assets)
    : r_(renderer), assets_(assets) {}

// The textures belong to the SDL_Renderer, which this class does not own, so this must run before
// that renderer is destroyed; Platform's destructor resets this object first for that reason.
Renderer::~Renderer() { free_textures(); }

bool Renderer::init(int surface_w, double surface_h) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  surface_w_ = surface_w;
  surface_h_ = static_cast<int>(std::ceil(surface_h));
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  // A minimised window shows nothing: its frames are drawn as at 1x till it is back.
  const float k = sdl::letterbox(surface_w_, surface_h_, ow, oh).scale;
  k_ = k > 0 ? k : 1;
  device_w_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(surface_w_) * k_)));
  device_h_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(surface_h_) * k_)));
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  // The frame drawn last is copied and shown as it is, never blended.
  frame_ = make_target(r_, device_w_, device_h_, SDL_BLENDMODE_NONE);
  if (!frame_) return false;
  SDL_SetRenderTarget(r_, frame_);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  SDL_SetRenderTarget(r_, nullptr);
  if (!software_) {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = make_static(r_, white, 1, 1);
    if (!white_) return false;
    SDL_SetTextureScaleMode(white_, SDL_ScaleModeNearest);
  }
  return upload_assets();
}

// The app's render targets are lost with the rest: a notice's frozen copy of
// the screen is drawn again by the app, as after the GPU drops its targets,
// rather than scaled from the old pixels.
bool Renderer::fit_output() {
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r_, &ow, &oh) != 0) return false;
  const float k = sdl::letterbox(surface_w_, surface_h_, ow, oh).scale;
  if (!(k > 0) || k == k_) return false;
  const bool held = std::any_of(surfaces_.begin(), surfaces_.end(), [](auto* t) { return t; });
  reset_device();
  return held;
}

bool Renderer::upload_assets() {
  const std::size_t sprites = assets_.sprites.size(), fonts = assets_.fonts.size();
  sprites_.assign(sprites, nullptr);
  opaque_.assign(sprites, {});
  visible_.assign(sprites, {});
  sprite_filters_.assign(sprites, SDL_ScaleModeLinear);
  texels_.assign(sprites, {0, 0});
  bled_.assign(software_ ? sprites : 0, {});
  fonts_.assign(fonts, nullptr);
  device_fonts_.assign(k_ != 1 ? fonts : 0, {});
  font_filters_.assign(fonts, SDL_ScaleModeLinear);
  queued_sprites_.clear();
  queued_fonts_.clear();
  {
    // The fonts are made for this scale beside the sprites' upload, which
    // must stay on this thread (SDL's); only that thread touches them until
    // it is joined.
    std::jthread fonts_beside([this] { make_device_fonts(); });
    for (std::size_t i = 0; i < sprites_.size(); ++i)
      if (!upload_sprite(static_cast<int>(i))) return false;
  }
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (!upload_font(static_cast<int>(i))) return false;
  return true;
}

// Art whose pixels the assets do not hold gets them from the platform art,
// handed over for the first upload and made again after a device reset;
// late art has none to give until it is finished. Above 1x the art the
// build made for a scale at or above k goes up instead, once the 1x art is
// there (late art waits for the same moment). False only when SDL fails to
// make a texture for pixels it was given.
bool Renderer::upload_sprite(int id) {
  const rt::Sprite& s = assets_.sprites[static_cast<std::size_t>(id)];
  SDL_Texture*& t = sprites_[static_cast<std::size_t>(id)];
  if (t || s.width <= 0 || s.height <= 0 || s.frame_count <= 0) return true;
  std::vector<std::uint8_t> given;
  if (s.rgba.empty() && assets_.platform_art) given = assets_.platform_art->sprite_pixels(id);
  const std::vector<std::uint8_t>& rgba = s.rgba.empty() ? given : s.rgba;
  if (rgba.size() != static_cast<std::size_t>(s.width) * s.height * s.frame_count * 4) return true;
  int w = s.width, h = s.height;
  std::vector<std::uint8_t> px;
  desktop_art::ScaledSprite big;
  if (late_.valid()) late_.wait();
  const auto i = static_cast<std::size_t>(id);
  if (i < late_scaled_.size() && !late_scaled_[i].rgba.empty())
    big = std::move(late_scaled_[i]);
  else if (k_ > 1)
    desktop_art::scaled_sprite(id, k_, big);
  if (k_ > 1 && !big.rgba.empty() &&
      big.rgba.size() == static_cast<std::size_t>(big.width) * big.height * s.frame_count * 4) {
    w = big.width;
    h = big.height;
    px = std::move(big.rgba);
  } else {
    // The platform art's pixels come with their edges bled already.
    px = given.empty() ? desktop_art::bleed_edges(s.width, s.height, s.frame_count, rgba)
                       : std::move(given);
  }
  // SDL's software renderer filters a scaled copy pixel by pixel at every
  // draw: there the art is made the size it is shown at, once.
  if (software_ && k_ != 1) {
    const int to_w = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.width) * k_)));
    const int to_h = std::max(1, static_cast<int>(std::lround(static_cast<float>(s.height) * k_)));
    if (to_w != w || to_h != h) {
      std::vector<std::uint8_t> sized = resample(px, w, h, s.frame_count, to_w, to_h);
      if (!sized.empty()) {
        px = std::move(sized);
        w = to_w;
        h = to_h;
      }
    }
  }
  texels_[static_cast<std::size_t>(id)] = {w, h};
  t = make_static(r_, px.data(), w, h * s.frame_count);
  if (!t) return false;
  // Small sprites only: finding them in the wheel's image would slow the start.
  if (static_cast<long>(s.width) * s.height * s.frame_count <= 1 << 20)
    for (int f = 0; f < s.frame_count; ++f) {
      const std::uint8_t* frame = px.data() + static_cast<std::size_t>(f) * w * h * 4;
      opaque_[static_cast<std::size_t>(id)].push_back(largest_opaque_rect(frame, w, h, w));
      visible_[static_cast<std::size_t>(id)].push_back(visible_rect(frame, w, h, w));
    }
  // The software renderer samples turned sprites itself, from the same pixels.
  if (software_) bled_[static_cast<std::size_t>(id)] = std::move(px);
  return true;
}

void Renderer::make_device_fonts() {
  if (device_fonts_.empty()) return;
  std::vector<bool> wanted(device_fonts_.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    wanted[i] = assets_.fonts[i].atlas_width > 0 && device_fonts_[i].atlas_width <= 0;
    any = any || wanted[i];
  }
  // One that cannot be made is drawn from its 1x atlas, scaled.
  if (any) desktop_art::fonts_at(k_, assets_.fonts, wanted, device_fonts_);
}

const rt::Font* Renderer::device_font(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= assets_.fonts.size()) return nullptr;
  const auto i = static_cast<std::size_t>(id);
  if (i < device_fonts_.size() && device_fonts_[i].atlas_width > 0) return &device_fonts_[i];
  return &assets_.fonts[i];
}

bool Renderer::upload_font(int id) {
  SDL_Texture*& t = fonts_[static_cast<std::size_t>(id)];
  if (!t && device_font(id) != &assets_.fonts[static_cast<std::size_t>(id)]) {
    // The atlas is made again with the rest if the GPU loses it.
    rt::Font& d = device_fonts_[static_cast<std::size_t>(id)];
    if (d.atlas.size() != static_cast<std::size_t>(d.atlas_width) * d.atlas_height) return true;
    std::vector<std::uint8_t> px(d.atlas.size() * 4, 255);
    for (std::size_t k = 0; k < d.atlas.size(); ++k) px[k * 4 + 3] = d.atlas[k];
    t = make_static(r_, px.data(), d.atlas_width, d.atlas_height);
    d.atlas = {};
    return t != nullptr;
  }
  const rt::Font& f = assets_.fonts[static_cast<std::size_t>(id)];
  if (t || f.atlas_width <= 0 || f.atlas_height <= 0) return true;
  std::vector<std::uint8_t> given;
  if (f.atlas.empty() && assets_.platform_art) given = assets_.platform_art->font_atlas(id);
  const std::vector<std::uint8_t>& atlas = f.atlas.empty() ? given : f.atlas;
  if (atlas.size() != static_cast<std::size_t>(f.atlas_width) * f.atlas_height) return true;
  std::vector<std::uint8_t> px(atlas.size() * 4, 255);
  for (std::size_t k = 0; k < atlas.size(); ++k) px[k * 4 + 3] = atlas[k];
  t = make_static(r_, px.data(), f.atlas_width, f.atlas_height);
  return t != nullptr;
}

// Takes every id without a texture, including empty sprites that will never have one;
// upload_sprite passes over those at once. The late art must be finished before the queue is
// worked through, or its pixels would not be there to fetch.
void Renderer::queue_missing() {
  queued_sprites_.clear();
  queued_fonts_.clear();
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    if (!sprites_[i]) queued_sprites_.push_back(static_cast<int>(i));
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (!fonts_[i]) queued_fonts_.push_back(static_cast<int>(i));
}

// A big image takes a frame's worth of work to upload (the wheel's, 6 ms
// here): those the frame draws go now, else the next one, so no frame waits
// for more than it must.
bool Renderer::upload_queued(const rt::DrawList& list) {
  const auto drawn = [&](int id) {
    for (const rt::DrawCmd& c : list.cmds)
      if (c.type == rt::CmdType::sprite && c.resource == id) return true;
    return false;
  };
  const std::size_t before = queued_sprites_.size();
  std::erase_if(queued_sprites_, [&](int id) {
    if (!drawn(id)) return false;
    upload_sprite(id);
    return true;
  });
  if (queued_sprites_.size() == before && !queued_sprites_.empty()) {
    upload_sprite(queued_sprites_.front());
    queued_sprites_.erase(queued_sprites_.begin());
  }
  if (!queued_fonts_.empty()) make_device_fonts();
  for (const int id : queued_fonts_) upload_font(id);
  queued_fonts_.clear();
  return queued_sprites_.empty();
}

void Renderer::start_late_art() {
  if (k_ <= 1 || late_.valid()) return;
  std::vector<int> missing;
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    if (!sprites_[i]) missing.push_back(static_cast<int>(i));
  if (missing.empty()) return;
  late_scaled_.assign(sprites_.size(), {});
  // Only the worker touches late_scaled_ until late_ is waited for.
  late_ = std::async(std::launch::async, [this, missing = std::move(missing), k = k_] {
    for (const int id : missing)
      desktop_art::scaled_sprite(id, k, late_scaled_[static_cast<std::size_t>(id)]);
  });
}

void Renderer::free_textures() {
  if (late_.valid()) late_.wait();
  late_ = {};
  late_scaled_.clear();
  for (Turned& t : turned_) SDL_DestroyTexture(t.texture);
  turned_.clear();
  bled_.clear();
  opaque_.clear();
  visible_.clear();
  sprite_filters_.clear();
  font_filters_.clear();
  texels_.clear();
  device_fonts_.clear();
  surface_sizes_.clear();
  for (auto* list : {&sprites_, &fonts_, &surfaces_}) {
    for (SDL_Texture* t : *list)
      if (t) SDL_DestroyTexture(t);
    list->clear();
  }
  if (frame_) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (white_) SDL_DestroyTexture(white_);
  white_ = nullptr;
}

// The slots remain but are null, so draw_surface skips them until a create operation fills them
// again. logical_ is kept because draw clears and repaints all of it.
void Renderer::drop_targets() {
  for (SDL_Texture*& t : surfaces_)
    if (t) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
}

// Textures die with the device, so all are made again at the same size. surface_h_ is already
// whole and init's rounding up leaves it unchanged. Pixels not held in the assets are asked of the
// platform art a second time.
bool Renderer::reset_device() {
  free_textures();
  return init(surface_w_, surface_h_);
}

void Renderer::run_surface_ops(const rt::DrawList& list) {
  for (const rt::SurfaceOp& op : list.surface_ops) {
    if (op.id < 0) continue;
    const auto id = static_cast<std::size_t>(op.id);
    if (id >= surfaces_.size()) {
      surfaces_.resize(id + 1, nullptr);
      surface_sizes_.resize(id + 1, {0, 0});
    }
    SDL_Texture*& t = surfaces_[id];
    switch (op.kind) {
      case rt::SurfaceOp::create: {
        if (t) SDL_DestroyTexture(t);
        // At the screen's pixels, as the frame it holds a copy of.
        const SDL_Point size{std::max(1, op.width), std::max(1, op.height)};
        surface_sizes_[id] = size;
        const auto px = [&](int v) {
          return std::max(1, static_cast<int>(std::lround(static_cast<float>(v) * k_)));
        };
        t = make_target(r_, px(size.x), px(size.y), SDL_BLENDMODE_BLEND);
        if (t) {
          SDL_SetRenderTarget(r_, t);
          SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
          SDL_RenderClear(r_);
        }
        break;
      }
      case rt::SurfaceOp::copy_last_frame:
        if (t) {
          int w = 0, h = 0;
          SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
          const SDL_Rect area{0, 0, std::min(w, device_w_), std::min(h, device_h_)};
          SDL_SetRenderTarget(r_, t);
          SDL_RenderCopy(r_, frame_, &area, &area);
        }
        break;
      case rt::SurfaceOp::destroy:
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
        break;
    }
  }
}

// The rect's corners may come in either order, hence min and max. Alpha is judged after rounding
// to a byte, as that is what would be blended: 0.999 becomes 255 and counts as opaque.
bool Renderer::fills_surface(const rt::DrawCmd& c, float vx, float vy) const {
  return c.type == rt::CmdType::rect && alpha_byte(c.alpha) == 255 &&
         std::min(c.x, c.x2) - vx <= 0 && std::min(c.y, c.y2) - vy <= 0 &&
         std::max(c.x, c.x2) - vx >= static_cast<float>(surface_w_) &&
         std::max(c.y, c.y2) - vy >= static_cast<float>(surface_h_);
}

// An empty rect when that command hides nothing; it intersects nothing, so the sprite beneath is
// then drawn whole.
SDL_Rect Renderer::cover_of(int index) const {
  for (const Cover& k : covers_)
    if (k.index == index) return k.rect;
  return {0, 0, 0, 0};
}

void Renderer::find_covers(const rt::DrawList& list, float vx, float vy) {
  covers_.clear();
  for (int i = 0; i < static_cast<int>(list.cmds.size()); ++i) {
    // Covers are added in draw order, so the last one has the highest index; covered_later relies
    // on that to give up early.
    const SDL_Rect r = opaque_part(list.cmds[i], vx, vy);
    if (r.w > 0 && r.h > 0) covers_.push_back({i, r});
  }
}

// A bubble, a rect or an upright sprite wholly under the sure-opaque part of
// a later sprite would be overwritten there pixel for pixel. The box is the
// shape's own plus a pixel, for the edges' smoothing.
bool Renderer::covered_later(int index, const rt::DrawCmd& c, float vx, float vy) const {
  if (covers_.empty() || covers_.back().index <= index) return false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  switch (c.type) {
    case rt::CmdType::circle:
      x0 = c.x - c.x2;
      x1 = c.x + c.x2;
      y0 = c.y - c.x2;
      y1 = c.y + c.x2;
      break;
    case rt::CmdType::rect:
      x0 = std::min(c.x, c.x2);
      x1 = std::max(c.x, c.x2);
      y0 = std::min(c.y, c.y2);
      y1 = std::max(c.y, c.y2);
      break;
    case rt::CmdType::sprite: {
      if (c.rotation != 0 || c.resource < 0 || c.resource >= static_cast<int>(sprites_.size()))
        return false;
      const SDL_FRect r = placed(c, assets_.sprites[c.resource], 0, 0, 1).box;
      x0 = r.x;
      y0 = r.y;
      x1 = r.x + r.w;
      y1 = r.y + r.h;
      break;
    }
    default:
      return false;
  }
  x0 = (x0 - vx) * k_ - 1;
  x1 = (x1 - vx) * k_ + 1;
  y0 = (y0 - vy) * k_ - 1;
  y1 = (y1 - vy) * k_ + 1;
  if (!(x0 <= x1 && y0 <= y1)) return false;  // NaN or inside out: drawn as asked
  for (const Cover& k : covers_)
    if (k.index > index && static_cast<float>(k.rect.x) <= x0 &&
        static_cast<float>(k.rect.y) <= y0 && static_cast<float>(k.rect.x + k.rect.w) >= x1 &&
        static_cast<float>(k.rect.y + k.rect.h) >= y1)
      return true;
  return false;
}

void Renderer::draw(const rt::DrawList& list) {
  draw_calls_ = 0;
  fit_output();
  run_surface_ops(list);
  SDL_SetRenderTarget(r_, frame_);
  const auto vx = static_cast<float>(list.view_x), vy = static_cast<float>(list.view_y);
  // An opaque fill of the whole surface first (the backdrop's) is the clear
  // itself: one full-surface blend fewer every frame.
  int i = 0;
  rt::Colour fill = list.backdrop;
  if (!list.cmds.empty() && fills_surface(list.cmds[0], vx, vy)) {
    fill = list.cmds[0].colour;
    i = 1;
  }
  SDL_SetRenderDrawColor(r_, fill.r, fill.g, fill.b, 255);
  SDL_RenderClear(r_);
  const int n = static_cast<int>(list.cmds.size());
  find_covers(list, vx, vy);
  for (; i < n; ++i) {
    const rt::DrawCmd& c = list.cmds[i];
    if (covered_later(i, c, vx, vy)) continue;
    switch (c.type) {
      case rt::CmdType::sprite:
        if (software_) flush();  // the GL path batches sprites too
        if (const rt::FinerDraw* f = finer_at(list, i)) {
          rt::DrawCmd plain = c;
          plain.resource = f->sprite;
          draw_sprite(plain, vx, vy, cover_of(i + 1));
          const int end = std::min(f->first + f->count, static_cast<int>(list.finer_cmds.size()));
          for (int j = std::max(f->first, 0); j < end; ++j)
            if (list.finer_cmds[j].type == rt::CmdType::glyphs)
              draw_glyphs(list.finer_quads, list.finer_cmds[j], vx, vy);
          break;
        }
        if (turns_itself(c)) {
          int run = 1;
          while (run < max_turned_run && i + run < n && turns_itself(list.cmds[i + run])) ++run;
          draw_turned(&c, run, vx, vy);
          i += run - 1;
          break;
        }
        draw_sprite(c, vx, vy, cover_of(i + 1));
        break;
      case rt::CmdType::rect:
        batch_for(white_);
        add_rect(c, vx, vy);
        break;
      case rt::CmdType::circle:
        batch_for(white_);
        add_circle(c, vx, vy);
        break;
      case rt::CmdType::glyphs:
        draw_glyphs(list.quads, c, vx, vy);
        break;
      case rt::CmdType::surface:
        flush();
        draw_surface(c, vx, vy);
        break;
    }
  }
  flush();
  free_unused_turned();
  SDL_SetRenderTarget(r_, nullptr);
}

SDL_Rect Renderer::opaque_part(const rt::DrawCmd& c, float vx, float vy) const {
  const SDL_Rect none{0, 0, 0, 0};
  if (c.type != rt::CmdType::sprite || c.rotation != 0 || c.xscale != 1 || c.yscale != 1 ||
      alpha_byte(c.alpha) != 255 || c.resource < 0 ||
      c.resource >= static_cast<int>(sprites_.size()) || !sprites_[c.resource])
    return none;
  const rt::Sprite& s = assets_.sprites[c.resource];
  const std::vector<SDL_Rect>& frames = opaque_[c.resource];
  if (frames.empty()) return none;
  int f = c.frame % s.frame_count;
  if (f < 0) f += s.frame_count;
  float x = (c.x - vx - static_cast<float>(s.xorigin)) * k_;
  float y = (c.y - vy - static_cast<float>(s.yorigin)) * k_;
  // Texel for pixel on whole pixels only, where its opaque texels are its
  // pixels exactly.
  const SDL_Point tx = texels_[static_cast<std::size_t>(c.resource)];
  if (snaps(c, tx, {x, y, static_cast<float>(s.width) * k_, static_cast<float>(s.height) * k_})) {
    x = std::round(x);
    y = std::round(y);
  } else if (static_cast<float>(tx.x) != static_cast<float>(s.width) * k_ ||
             static_cast<float>(tx.y) != static_cast<float>(s.height) * k_) {
    return none;
  }
  if (x != std::floor(x) || y != std::floor(y) || std::fabs(x) > 1e6f || std::fabs(y) > 1e6f)
    return none;
  const SDL_Rect& o = frames[static_cast<std::size_t>(f)];
  return {static_cast<int>(x) + o.x, static_cast<int>(y) + o.y, o.w, o.h};
}

// Above or below 1x, SDL's software renderer puts upright art of the size it
// is shown at (as resampled at upload) on whole pixels, within half a pixel
// of its place, rather than filter it for a fraction of one.
bool Renderer::snaps(const rt::DrawCmd& c, const SDL_Point& texels, const SDL_FRect& dst) const {
  return software_ && k_ != 1 && c.rotation == 0 && c.xscale > 0 && c.yscale > 0 &&
         std::fabs(dst.w - static_cast<float>(texels.x)) < 1 &&
         std::fabs(dst.h - static_cast<float>(texels.y)) < 1 && std::fabs(dst.x) < 1e6f &&
         std::fabs(dst.y) < 1e6f;
}

void Renderer::draw_sprite(const rt::DrawCmd& c, float vx, float vy, const SDL_Rect& hidden) {
  if (c.resource < 0 || c.resource >= static_cast<int>(sprites_.size())) return;
  SDL_Texture* t = sprites_[c.resource];
  const rt::Sprite& s = assets_.sprites[c.resource];
  if (!t || c.xscale == 0 || c.yscale == 0) return;
  int f = c.frame % s.frame_count;
  if (f < 0) f += s.frame_count;
  // The texture's frame, in its texels (the art as made for this scale).
  const SDL_Point tx = texels_[static_cast<std::size_t>(c.resource)];
  const SDL_Rect src{0, f * tx.y, tx.x, tx.y};
  const Placed at = placed(c, s, vx, vy, k_);
  SDL_FRect dst = at.box;
  const bool snapped = snaps(c, tx, dst);
  if (snapped)
    dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tx.x),
           static_cast<float>(tx.y)};
  int flip = SDL_FLIP_NONE;
  if (c.xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (c.yscale < 0) flip |= SDL_FLIP_VERTICAL;
  // Texel for pixel on whole pixels, every sample falls on a texel's centre,
  // where linear filtering gives the texel itself: the nearest texel is the
  // same picture and a much cheaper one for a CPU rasteriser.
  const bool aligned =
      snapped || (dst.w == static_cast<float>(tx.x) && dst.h == static_cast<float>(tx.y) &&
                  c.rotation == 0 && dst.x == std::floor(dst.x) && dst.y == std::floor(dst.y));
  const auto filter_for_drawing = [&] {
    set_filter(t, sprite_filters_[c.resource],
               aligned ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  };
  if (!software_) {
    batch_sprite(c, t, aligned ? SDL_ScaleModeNearest : SDL_ScaleModeLinear, src, dst, flip, hidden,
                 vx, vy);
    return;
  }
  SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
  SDL_SetTextureAlphaMod(t, alpha_byte(c.alpha));
  if (c.rotation == 0 && flip == SDL_FLIP_NONE) {
    const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h};
    SDL_Rect under{};
    if (!aligned || std::fabs(dst.x) > 1e6f || std::fabs(dst.y) > 1e6f ||
        !SDL_IntersectRect(&whole, &hidden, &under)) {
      filter_for_drawing();
      SDL_RenderCopyF(r_, t, &src, &dst);
      ++draw_calls_;
      return;
    }
    for (const SDL_Rect& b : bands_around(whole, under)) {
      if (b.w <= 0 || b.h <= 0) continue;
      const SDL_Rect from{src.x + b.x - whole.x, src.y + b.y - whole.y, b.w, b.h};
      filter_for_drawing();
      SDL_RenderCopy(r_, t, &from, &b);
      ++draw_calls_;
    }
    return;
  }
  if (c.rotation == 0) {
    // SDL turns clockwise; the core's angles are counterclockwise on screen.
    const SDL_FPoint centre = at.origin;
    filter_for_drawing();
    SDL_RenderCopyExF(r_, t, &src, &dst, -static_cast<double>(c.rotation), &centre,
                      static_cast<SDL_RendererFlip>(flip));
    ++draw_calls_;
    return;
  }
}

// The GPU's sprites go into the batch as textured quads, tinted by their
// vertices' colour: a run of draws from one image, a button over its shadow,
// is one draw call. The quads are the ones SDL's own copies would make.
void Renderer::batch_sprite(const rt::DrawCmd& c, SDL_Texture* t, SDL_ScaleMode filter,
                            const SDL_Rect& src, const SDL_FRect& dst, int flip,
                            const SDL_Rect& hidden, float vx, float vy) {
  if (batch_.texture != t || batch_.sprite != c.resource || batch_.filter != filter) {
    flush();
    batch_.texture = t;
    batch_.sprite = c.resource;
    batch_.filter = filter;
  }
  // The texture holds the sprite's frames stacked downward.
  const rt::Sprite& image = assets_.sprites[c.resource];
  const SDL_Point tx = texels_[static_cast<std::size_t>(c.resource)];
  const int tw = tx.x, th = tx.y * image.frame_count;
  const SDL_Color tint = vertex_colour(c);
  using Corners = std::array<SDL_FPoint, 4>;  // clockwise from the top left
  const auto quad = [&](const Corners& at, float u0, float v0, float u1, float v1) {
    const int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.push_back({at[0], tint, {u0, v0}});
    batch_.vertices.push_back({at[1], tint, {u1, v0}});
    batch_.vertices.push_back({at[2], tint, {u1, v1}});
    batch_.vertices.push_back({at[3], tint, {u0, v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + k);
  };
  const auto texel_u = [&](int x) { return static_cast<float>(x) / static_cast<float>(tw); };
  const auto texel_v = [&](int y) { return static_cast<float>(y) / static_cast<float>(th); };
  if (c.rotation != 0) {
    // Offsets from the origin, scaled (mirrored when negative), then turned
    // counterclockwise on screen, y growing downward.
    const rt::Sprite& s = assets_.sprites[c.resource];
    const double r = c.rotation * (std::numbers::pi / 180.0);
    const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
    const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
    const float corner_x[4] = {0, w, w, 0}, corner_y[4] = {0, 0, h, h};
    Corners at;
    for (int i = 0; i < 4; ++i) {
      const float u = (corner_x[i] - static_cast<float>(s.xorigin)) * c.xscale;
      const float d = (corner_y[i] - static_cast<float>(s.yorigin)) * c.yscale;
      at[i] = {(c.x - vx + u * cs + d * sn) * k_, (c.y - vy - u * sn + d * cs) * k_};
    }
    quad(at, 0, texel_v(src.y), 1, texel_v(src.y + src.h));
    return;
  }
  const auto box = [](float x0, float y0, float x1, float y1) {
    return Corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  };
  // Only the part of the frame with anything to show, a texel round it for
  // the smoothing; clear texels leave the surface as it is.
  const std::vector<SDL_Rect>& frames = visible_[static_cast<std::size_t>(c.resource)];
  const int frame = src.y / std::max(src.h, 1);
  const SDL_Rect seen = flip == SDL_FLIP_NONE && frame < static_cast<int>(frames.size())
                            ? frames[static_cast<std::size_t>(frame)]
                            : SDL_Rect{0, 0, src.w, src.h};
  if (seen.w <= 0 || seen.h <= 0) return;
  const SDL_Rect whole{static_cast<int>(dst.x), static_cast<int>(dst.y), src.w, src.h};
  SDL_Rect under{};
  // On whole pixels with the next sprite opaque over part of it: the bands
  // above, below, left and right of that part.
  if (filter == SDL_ScaleModeNearest && flip == SDL_FLIP_NONE && std::fabs(dst.x) < 1e6f &&
      std::fabs(dst.y) < 1e6f && SDL_IntersectRect(&whole, &hidden, &under)) {
    const SDL_Rect shown{whole.x + seen.x, whole.y + seen.y, seen.w, seen.h};
    for (const SDL_Rect& band : bands_around(whole, under)) {
      SDL_Rect b{};
      if (!SDL_IntersectRect(&band, &shown, &b)) continue;
      const auto at = box(static_cast<float>(b.x), static_cast<float>(b.y),
                          static_cast<float>(b.x + b.w), static_cast<float>(b.y + b.h));
      const int fx = src.x + b.x - whole.x, fy = src.y + b.y - whole.y;
      quad(at, texel_u(fx), texel_v(fy), texel_u(fx + b.w), texel_v(fy + b.h));
    }
    return;
  }
  const float sx = dst.w / static_cast<float>(src.w), sy = dst.h / static_cast<float>(src.h);
  const float x0 = dst.x + static_cast<float>(seen.x) * sx;
  const float y0 = dst.y + static_cast<float>(seen.y) * sy;
  const auto at =
      box(x0, y0, x0 + static_cast<float>(seen.w) * sx, y0 + static_cast<float>(seen.h) * sy);
  float u0 = texel_u(src.x + seen.x), u1 = texel_u(src.x + seen.x + seen.w);
  float v0 = texel_v(src.y + seen.y), v1 = texel_v(src.y + seen.y + seen.h);
  if (flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
  if (flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
  quad(at, u0, v0, u1, v1);
}

// True when draw_turned can take the command: it reads the sprite's pixels from bled_, which is
// filled only in software and only for sprites that were uploaded.
bool Renderer::turns_itself(const rt::DrawCmd& c) const {
  return software_ && c.type == rt::CmdType::sprite && c.rotation != 0 && c.resource >= 0 &&
         static_cast<std::size_t>(c.resource) < bled_.size() && !bled_[c.resource].empty() &&
         c.xscale != 0 && c.yscale != 0;
}

void Renderer::draw_turned(const rt::DrawCmd* cmds, int count, float vx, float vy) {
  TurnKey key;
  key.count = count;
  TurnSource src[max_turned_run];
  SDL_Rect area{0, 0, 0, 0}, bounds[max_turned_run];
  for (int i = 0; i < count; ++i) {
    const rt::DrawCmd& c = cmds[i];
    const rt::Sprite& s = assets_.sprites[c.resource];
    int f = c.frame % s.frame_count;
    if (f < 0) f += s.frame_count;
    TurnKey::One& one = key.sprites[i];
    one.sprite = c.resource;
    one.frame = f;
    // In output px, from the art's texels.
    const SDL_Point tx = texels_[static_cast<std::size_t>(c.resource)];
    const float per_x = static_cast<float>(tx.x) / static_cast<float>(s.width);
    const float per_y = static_cast<float>(tx.y) / static_cast<float>(s.height);
    one.at = {(c.x - vx) * k_,
              (c.y - vy) * k_,
              static_cast<float>(s.xorigin) * per_x,
              static_cast<float>(s.yorigin) * per_y,
              c.xscale * k_ / per_x,
              c.yscale * k_ / per_y,
              c.rotation,
              c.colour.r,
              c.colour.g,
              c.colour.b,
              std::clamp(c.alpha, 0.0f, 1.0f)};
    src[i] = {bled_[c.resource].data(), tx.x, tx.y, f * tx.y};
    bounds[i] = turned_bounds(src[i], one.at, device_w_, device_h_);
    if (bounds[i].w > 0) SDL_UnionRect(&area, &bounds[i], &area);
  }
  Turned* slot = nullptr;
  for (Turned& t : turned_)
    if (!t.used && t.key == key) slot = &t;
  if (!slot) {
    // Another frame's layer that nothing has claimed yet, else a new one.
    for (Turned& t : turned_)
      if (!t.used && !slot) slot = &t;
    if (!slot) {
      SDL_Texture* tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, device_w_, device_h_);
      if (!tex) return;
      SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
      turned_.push_back({{}, {}, tex, false});
      slot = &turned_.back();
    }
    slot->key = key;
    slot->area = area;
    void* pixels = nullptr;
    int pitch = 0;
    if (area.w > 0 && SDL_LockTexture(slot->texture, &area, &pixels, &pitch) == 0) {
      auto* layer = static_cast<std::uint32_t*>(pixels);
      const int pitch_px = pitch / 4;
      // Rows are sampled apart from one another, a band on each thread: the
      // wheel at a phone's density is millions of samples a frame.
      const auto sample = [&](int from, int to) {
        for (int y = from; y < to; ++y)
          std::fill_n(layer + static_cast<std::ptrdiff_t>(y) * pitch_px, area.w, 0u);
        // The last drawn is on top: it goes in first, the others beneath it.
        for (int i = count - 1; i >= 0; --i) {
          const int top = std::max(bounds[i].y, area.y + from);
          const int bottom = std::min(bounds[i].y + bounds[i].h, area.y + to);
          if (bounds[i].w <= 0 || bottom <= top) continue;
          const SDL_Rect rows{bounds[i].x, top, bounds[i].w, bottom - top};
          std::uint32_t* at =
              layer + static_cast<std::ptrdiff_t>(top - area.y) * pitch_px + (bounds[i].x - area.x);
          draw_turned_under(src[i], key.sprites[i].at, rows, at, pitch_px);
        }
      };
      if (!bands_) {
        const int cores = static_cast<int>(std::thread::hardware_concurrency());
        bands_ = std::make_unique<RowBands>(std::clamp(cores - 1, 0, max_band_threads));
      }
      bands_->run(area.h, sample);
      SDL_UnlockTexture(slot->texture);
    } else {
      slot->area = {0, 0, 0, 0};
    }
  }
  slot->used = true;
  if (slot->area.w <= 0) return;
  SDL_RenderCopy(r_, slot->texture, &slot->area, &slot->area);
  ++draw_calls_;
}

// A layer of turned sprites not drawn this frame is let go: leaving the
// wheel gives its memory back.
void Renderer::free_unused_turned() {
  std::erase_if(turned_, [](Turned& t) {
    if (!t.used) SDL_DestroyTexture(t.texture);
    return !t.used;
  });
  // Every layer still here was used in this frame; clearing the marks offers them all to the next
  // one.
  for (Turned& t : turned_) t.used = false;
}

void Renderer::draw_surface(const rt::DrawCmd& c, float vx, float vy) {
  if (c.resource < 0 || c.resource >= static_cast<int>(surfaces_.size())) return;
  SDL_Texture* t = surfaces_[c.resource];
  if (!t) return;
  // At its logical place and size.
  const SDL_Point size = surface_sizes_[static_cast<std::size_t>(c.resource)];
  const SDL_FPoint at = device(c.x, c.y, vx, vy);
  const SDL_FRect dst{at.x, at.y, static_cast<float>(size.x) * k_, static_cast<float>(size.y) * k_};
  SDL_RenderCopyF(r_, t, nullptr, &dst);
  ++draw_calls_;
}

void Renderer::add_rect(const rt::DrawCmd& c, float vx, float vy) {
  const float x0 = (std::min(c.x, c.x2) - vx) * k_, x1 = (std::max(c.x, c.x2) - vx) * k_;
  const float y0 = (std::min(c.y, c.y2) - vy) * k_, y1 = (std::max(c.y, c.y2) - vy) * k_;
  const SDL_Color col = vertex_colour(c);
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.push_back({{x0, y0}, col, {0, 0}});
  batch_.vertices.push_back({{x1, y0}, col, {0, 0}});
  batch_.vertices.push_back({{x1, y1}, col, {0, 0}});
  batch_.vertices.push_back({{x0, y1}, col, {0, 0}});
  for (int i : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + i);
}

// A disc to half an output pixel inside its edge, then a one-pixel rim
// fading to clear: smooth edges, still one batch for all circles. SDL's
// software renderer blends such thin triangles unevenly, so there the disc
// is plain.
void Renderer::add_circle(const rt::DrawCmd& c, float vx, float vy) {
  const float r = c.x2 * k_;
  if (!(r > 0)) return;
  const SDL_Color col = vertex_colour(c);
  const SDL_Color clear{col.r, col.g, col.b, 0};
  const auto [cx, cy] = device(c.x, c.y, vx, vy);
  const std::vector<SDL_FPoint>& unit = unit_circle(circle_segments(r));
  const int n = static_cast<int>(unit.size());
  const bool rim = !software_;
  const float inner = rim ? std::max(r - 0.5f, 0.0f) : r, outer = r + 0.5f;
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.push_back({{cx, cy}, col, {0, 0}});
  for (const SDL_FPoint& u : unit) {
    batch_.vertices.push_back({{cx + inner * u.x, cy + inner * u.y}, col, {0, 0}});
    batch_.vertices.push_back({{cx + outer * u.x, cy + outer * u.y}, clear, {0, 0}});
  }
  for (int i = 0; i < n; ++i) {
    const int a = base + 1 + 2 * i, b = base + 1 + 2 * ((i + 1) % n);
    for (int k : {base, a, b}) batch_.indices.push_back(k);
    if (rim)
      for (int k : {a, a + 1, b + 1, a, b + 1, b}) batch_.indices.push_back(k);
  }
}

// Points are worked out the first time a segment count is asked for and reused afterwards;
// add_circle scales and moves them.
const std::vector<SDL_FPoint>& Renderer::unit_circle(int segments) {
  std::vector<SDL_FPoint>& u = unit_circles_[segments];
  if (u.empty())
    for (int i = 0; i < segments; ++i) {
      const double a = 2 * std::numbers::pi * i / segments;
      u.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
    }
  return u;
}

const rt::FinerDraw* Renderer::finer_at(const rt::DrawList& list, int index) const {
  if (!draws_finer()) return nullptr;
  for (const rt::FinerDraw& f : list.finer)
    if (f.at == index) {
      const bool drawable = f.sprite >= 0 && static_cast<std::size_t>(f.sprite) < sprites_.size() &&
                            sprites_[static_cast<std::size_t>(f.sprite)];
      return drawable ? &f : nullptr;
    }
  return nullptr;
}

void Renderer::draw_glyphs(const std::vector<rt::GlyphQuad>& quads, const rt::DrawCmd& c, float vx,
                           float vy) {
  if (c.resource < 0 || c.resource >= static_cast<int>(fonts_.size()) || !fonts_[c.resource])
    return;
  batch_for(fonts_[c.resource]);
  batch_.font = c.resource;
  add_glyphs(quads, c, vx, vy);
}

// With a font rasterised for this scale each glyph is its own, placed from
// its pen: upright and unscaled, the pen on a whole output pixel and the
// atlas drawn texel for pixel, as sharp as the screen allows. The core's
// quads (the 1x font's) are drawn scaled only when there is no such font.
void Renderer::add_glyphs(const std::vector<rt::GlyphQuad>& quads, const rt::DrawCmd& c, float vx,
                          float vy) {
  const int end = std::min(c.first + c.count, static_cast<int>(quads.size()));
  const SDL_Color col = vertex_colour(c);
  // Turned glyphs turn each corner about the command's point,
  // counterclockwise on screen, y growing downward.
  const double r = c.rotation * (std::numbers::pi / 180.0);
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const auto at = [&](float x, float y) -> SDL_FPoint {
    if (c.rotation == 0) return device(x, y, vx, vy);
    const float u = x - c.x, d = y - c.y;
    return device(c.x + u * cs + d * sn, c.y - u * sn + d * cs, vx, vy);
  };
  const rt::Font& font = *device_font(c.resource);
  const bool own = &font != &assets_.fonts[static_cast<std::size_t>(c.resource)];
  const int aw = font.atlas_width, ah = font.atlas_height;
  // Texel for pixel on whole pixels, as sprites can be (draw_sprite).
  const auto whole = [](float v) { return std::fabs(v - std::round(v)) < 1e-3f; };
  const auto quad = [&](const std::array<SDL_FPoint, 4>& p, float u0, float v0, float u1,
                        float v1) {
    const int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.push_back({p[0], col, {u0, v0}});
    batch_.vertices.push_back({p[1], col, {u1, v0}});
    batch_.vertices.push_back({p[2], col, {u1, v1}});
    batch_.vertices.push_back({p[3], col, {u0, v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + k);
  };
  for (int i = std::max(c.first, 0); i < end; ++i) {
    const rt::GlyphQuad& q = quads[i];
    if (!own) {
      const SDL_FPoint p0 = at(q.x0, q.y0);
      batch_.aligned = batch_.aligned && c.rotation == 0 && p0.x == std::floor(p0.x) &&
                       p0.y == std::floor(p0.y) && whole(q.u0 * aw) && whole(q.v0 * ah) &&
                       std::fabs((q.u1 - q.u0) * aw - (q.x1 - q.x0) * k_) < 1e-3f &&
                       std::fabs((q.v1 - q.v0) * ah - (q.y1 - q.y0) * k_) < 1e-3f;
      quad({p0, at(q.x1, q.y0), at(q.x1, q.y1), at(q.x0, q.y1)}, q.u0, q.v0, q.u1, q.v1);
      continue;
    }
    if (q.glyph < 0 || static_cast<std::size_t>(q.glyph) >= font.glyphs.size()) continue;
    const rt::Glyph& g = font.glyphs[static_cast<std::size_t>(q.glyph)];
    if (!(g.x1 > g.x0 && g.y1 > g.y0)) continue;
    if (c.rotation == 0 && q.xscale == 1 && q.yscale == 1) {
      const SDL_FPoint pen = device(q.pen_x, q.pen_y, vx, vy);
      const float ox = std::round(pen.x), oy = std::round(pen.y);
      const float x0 = ox + g.x0, y0 = oy + g.y0, x1 = ox + g.x1, y1 = oy + g.y1;
      quad({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, g.u0, g.v0, g.u1, g.v1);
      continue;
    }
    batch_.aligned = false;
    const float sx = q.xscale / k_, sy = q.yscale / k_;
    const float x0 = q.pen_x + g.x0 * sx, y0 = q.pen_y + g.y0 * sy;
    const float x1 = q.pen_x + g.x1 * sx, y1 = q.pen_y + g.y1 * sy;
    quad({at(x0, y0), at(x1, y0), at(x1, y1), at(x0, y1)}, g.u0, g.v0, g.u1, g.v1);
  }
}

// Commands sharing a texture pile up in one draw call. flush leaves batch_.texture in place, so
// the next shape with the same texture carries on without another flush.
void Renderer::batch_for(SDL_Texture* texture) {
  if (texture == batch_.texture) return;
  flush();
  batch_.texture = texture;
}

void Renderer::set_filter(SDL_Texture* texture, SDL_ScaleMode& now, SDL_ScaleMode wanted) {
  if (now == wanted) return;
  // SDL may still be holding earlier draws from this texture, as batching is on; they are sent
  // first so that they keep the filter they were queued with. now mirrors the texture's mode, so
  // this cost is paid only on a real change.
  SDL_RenderFlush(r_);
  SDL_SetTextureScaleMode(texture, wanted);
  now = wanted;
}

// Sends the batch as one draw call. The filter is set at this point because only now is it known
// whether all the glyphs were aligned. The markers are reset even for an empty batch, so nothing
// carries over to the next.
void Renderer::flush() {
  if (!batch_.indices.empty()) {
    if (batch_.font >= 0)
      set_filter(batch_.texture, font_filters_[batch_.font],
                 batch_.aligned ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    if (batch_.sprite >= 0)
      set_filter(batch_.texture, sprite_filters_[batch_.sprite], batch_.filter);
    SDL_RenderGeometry(r_, batch_.texture, batch_.vertices.data(),
                       static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                       static_cast<int>(batch_.indices.size()));
    ++draw_calls_;
  }
  batch_.vertices.clear();
  batch_.indices.clear();
  batch_.font = -1;
  batch_.sprite = -1;
  batch_.aligned = true;
}

// SDL reports the size of the bound target while there is one, so this gives the window's size
// only with no target set; draw and read_pixels both leave it that way.
Letterbox Renderer::letterbox() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  return sdl::letterbox(surface_w_, surface_h_, ow, oh);
}

void Renderer::present() {
  SDL_SetRenderTarget(r_, nullptr);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  // Pixel for pixel, centred; the black bars only where it leaves any.
  const SDL_Rect dst{(ow - device_w_) / 2, (oh - device_h_) / 2, device_w_, device_h_};
  if (dst.x > 0 || dst.y > 0 || dst.x + dst.w < ow || dst.y + dst.h < oh) {
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
  }
  SDL_RenderCopy(r_, frame_, nullptr, &dst);
  SDL_RenderPresent(r_);
}

bool Renderer::read_pixels(Pixels& out) {
  out.width = device_w_;
  out.height = device_h_;
  out.rgba.assign(static_cast<std::size_t>(device_w_) * device_h_ * 4, 0);
  SDL_SetRenderTarget(r_, frame_);
  const int rc =
      SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), device_w_ * 4);
  SDL_SetRenderTarget(r_, nullptr);
  return rc == 0;
}

}  // namespace sdl
