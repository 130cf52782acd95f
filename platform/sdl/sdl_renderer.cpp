#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/raw_art.h"

namespace sdl {

namespace {

Uint8 alpha_byte(float alpha) {
  return static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
}

SDL_Color vertex_colour(const rt::DrawCmd& c) {
  return {c.colour.r, c.colour.g, c.colour.b, alpha_byte(c.alpha)};
}

SDL_Texture* make_static(SDL_Renderer* r, const std::uint8_t* rgba, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

SDL_Texture* make_target(SDL_Renderer* r, int w, int h, SDL_BlendMode blend) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, blend);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// One segment per 8 px of rim: the flats then bulge less than a third of a
// pixel from the true circle at every bubble size, so it looks round.
int circle_segments(float radius) {
  const double n = std::ceil(2 * std::numbers::pi * radius / 8.0);
  return static_cast<int>(std::clamp(n, 12.0, static_cast<double>(max_circle_segments)));
}

}  // namespace

Letterbox letterbox(int surface_w, int surface_h, int output_w, int output_h) {
  if (surface_w <= 0 || surface_h <= 0) return {};
  const float scale =
      std::min(static_cast<float>(output_w) / surface_w, static_cast<float>(output_h) / surface_h);
  return {(output_w - surface_w * scale) / 2, (output_h - surface_h * scale) / 2, scale};
}

Renderer::Renderer(SDL_Renderer* renderer, const rt::Assets& assets)
    : r_(renderer), assets_(assets) {}

Renderer::~Renderer() { free_textures(); }

bool Renderer::init(int surface_w, double surface_h) {
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  surface_w_ = surface_w;
  surface_h_ = static_cast<int>(std::ceil(surface_h));
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  // The frame drawn last is copied and scaled as it is, never blended.
  logical_ = make_target(r_, surface_w_, surface_h_, SDL_BLENDMODE_NONE);
  if (!logical_) return false;
  SDL_SetRenderTarget(r_, logical_);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  SDL_SetRenderTarget(r_, nullptr);
  return upload_assets();
}

bool Renderer::upload_assets() {
  sprites_.assign(assets_.sprites.size(), nullptr);
  fonts_.assign(assets_.fonts.size(), nullptr);
  queued_sprites_.clear();
  queued_fonts_.clear();
  for (std::size_t i = 0; i < sprites_.size(); ++i)
    if (!upload_sprite(static_cast<int>(i))) return false;
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (!upload_font(static_cast<int>(i))) return false;
  return true;
}

// Art whose pixels the assets do not hold gets them from the platform art,
// handed over for the first upload and made again after a device reset;
// late art has none to give until it is finished. False only when SDL
// fails to make a texture for pixels it was given.
bool Renderer::upload_sprite(int id) {
  const rt::Sprite& s = assets_.sprites[static_cast<std::size_t>(id)];
  SDL_Texture*& t = sprites_[static_cast<std::size_t>(id)];
  if (t || s.width <= 0 || s.height <= 0 || s.frame_count <= 0) return true;
  std::vector<std::uint8_t> given;
  if (s.rgba.empty() && assets_.platform_art) given = assets_.platform_art->sprite_pixels(id);
  const std::vector<std::uint8_t>& rgba = s.rgba.empty() ? given : s.rgba;
  if (rgba.size() != static_cast<std::size_t>(s.width) * s.height * s.frame_count * 4) return true;
  // The platform art's pixels come with their edges bled already.
  const std::vector<std::uint8_t> px =
      given.empty() ? app::bleed_edges(s.width, s.height, s.frame_count, rgba) : std::move(given);
  t = make_static(r_, px.data(), s.width, s.height * s.frame_count);
  return t != nullptr;
}

bool Renderer::upload_font(int id) {
  const rt::Font& f = assets_.fonts[static_cast<std::size_t>(id)];
  SDL_Texture*& t = fonts_[static_cast<std::size_t>(id)];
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
  for (const int id : queued_fonts_) upload_font(id);
  queued_fonts_.clear();
  return queued_sprites_.empty();
}

void Renderer::free_textures() {
  for (auto* list : {&sprites_, &fonts_, &surfaces_}) {
    for (SDL_Texture* t : *list)
      if (t) SDL_DestroyTexture(t);
    list->clear();
  }
  if (logical_) SDL_DestroyTexture(logical_);
  logical_ = nullptr;
}

void Renderer::drop_targets() {
  for (SDL_Texture*& t : surfaces_)
    if (t) {
      SDL_DestroyTexture(t);
      t = nullptr;
    }
}

bool Renderer::reset_device() {
  free_textures();
  return init(surface_w_, surface_h_);
}

void Renderer::run_surface_ops(const rt::DrawList& list) {
  for (const rt::SurfaceOp& op : list.surface_ops) {
    if (op.id < 0) continue;
    const auto id = static_cast<std::size_t>(op.id);
    if (id >= surfaces_.size()) surfaces_.resize(id + 1, nullptr);
    SDL_Texture*& t = surfaces_[id];
    switch (op.kind) {
      case rt::SurfaceOp::create:
        if (t) SDL_DestroyTexture(t);
        t = make_target(r_, std::max(1, op.width), std::max(1, op.height), SDL_BLENDMODE_BLEND);
        if (t) {
          SDL_SetRenderTarget(r_, t);
          SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
          SDL_RenderClear(r_);
        }
        break;
      case rt::SurfaceOp::copy_last_frame:
        if (t) {
          int w = 0, h = 0;
          SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
          const SDL_Rect area{0, 0, std::min(w, surface_w_), std::min(h, surface_h_)};
          SDL_SetRenderTarget(r_, t);
          SDL_RenderCopy(r_, logical_, &area, &area);
        }
        break;
      case rt::SurfaceOp::destroy:
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
        break;
    }
  }
}

void Renderer::draw(const rt::DrawList& list) {
  draw_calls_ = 0;
  run_surface_ops(list);
  SDL_SetRenderTarget(r_, logical_);
  SDL_SetRenderDrawColor(r_, list.backdrop.r, list.backdrop.g, list.backdrop.b, 255);
  SDL_RenderClear(r_);
  const auto vx = static_cast<float>(list.view_x), vy = static_cast<float>(list.view_y);
  for (const rt::DrawCmd& c : list.cmds) {
    switch (c.type) {
      case rt::CmdType::sprite:
        flush();
        draw_sprite(c, vx, vy);
        break;
      case rt::CmdType::rect:
        batch_for(nullptr);
        add_rect(c, vx, vy);
        break;
      case rt::CmdType::circle:
        batch_for(nullptr);
        add_circle(c, vx, vy);
        break;
      case rt::CmdType::glyphs:
        if (c.resource < 0 || c.resource >= static_cast<int>(fonts_.size()) || !fonts_[c.resource])
          break;
        batch_for(fonts_[c.resource]);
        add_glyphs(list, c, vx, vy);
        break;
      case rt::CmdType::surface:
        flush();
        draw_surface(c, vx, vy);
        break;
    }
  }
  flush();
  SDL_SetRenderTarget(r_, nullptr);
}

void Renderer::draw_sprite(const rt::DrawCmd& c, float vx, float vy) {
  if (c.resource < 0 || c.resource >= static_cast<int>(sprites_.size())) return;
  SDL_Texture* t = sprites_[c.resource];
  const rt::Sprite& s = assets_.sprites[c.resource];
  if (!t || c.xscale == 0 || c.yscale == 0) return;
  int f = c.frame % s.frame_count;
  if (f < 0) f += s.frame_count;
  const SDL_Rect src{0, f * s.height, s.width, s.height};
  // The origin, scaled, lands on the anchor; a mirrored sprite flips about it.
  const float sx = std::fabs(c.xscale), sy = std::fabs(c.yscale);
  const auto ox = static_cast<float>(c.xscale < 0 ? s.width - s.xorigin : s.xorigin) * sx;
  const auto oy = static_cast<float>(c.yscale < 0 ? s.height - s.yorigin : s.yorigin) * sy;
  const SDL_FRect dst{c.x - vx - ox, c.y - vy - oy, s.width * sx, s.height * sy};
  int flip = SDL_FLIP_NONE;
  if (c.xscale < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (c.yscale < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_SetTextureColorMod(t, c.colour.r, c.colour.g, c.colour.b);
  SDL_SetTextureAlphaMod(t, alpha_byte(c.alpha));
  if (c.rotation == 0 && flip == SDL_FLIP_NONE) {
    SDL_RenderCopyF(r_, t, &src, &dst);
    ++draw_calls_;
    return;
  }
  if (c.rotation == 0 || software_) {
    // SDL turns clockwise; the core's angles are counterclockwise on screen.
    const SDL_FPoint centre{ox, oy};
    SDL_RenderCopyExF(r_, t, &src, &dst, -static_cast<double>(c.rotation), &centre,
                      static_cast<SDL_RendererFlip>(flip));
    ++draw_calls_;
    return;
  }
  // A turned sprite is two textured triangles: every renderer clips and
  // samples them directly, where a rotated copy would turn the whole image first.
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  const double r = c.rotation * (std::numbers::pi / 180.0);
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const float w = static_cast<float>(s.width), h = static_cast<float>(s.height);
  const float th = h * static_cast<float>(s.frame_count);
  const float corner_x[4] = {0, w, w, 0}, corner_y[4] = {0, 0, h, h};
  const SDL_Color tint = vertex_colour(c);
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    // Offsets from the origin, scaled (mirrored when negative), then turned
    // counterclockwise on screen, y growing downward.
    const float u = (corner_x[i] - static_cast<float>(s.xorigin)) * c.xscale;
    const float d = (corner_y[i] - static_cast<float>(s.yorigin)) * c.yscale;
    v[i].position = {c.x - vx + u * cs + d * sn, c.y - vy - u * sn + d * cs};
    v[i].color = tint;
    v[i].tex_coord = {corner_x[i] / w, (static_cast<float>(src.y) + corner_y[i]) / th};
  }
  static constexpr int quad[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, t, v, 4, quad, 6);
  ++draw_calls_;
}

void Renderer::draw_surface(const rt::DrawCmd& c, float vx, float vy) {
  if (c.resource < 0 || c.resource >= static_cast<int>(surfaces_.size())) return;
  SDL_Texture* t = surfaces_[c.resource];
  if (!t) return;
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  const SDL_FRect dst{c.x - vx, c.y - vy, static_cast<float>(w), static_cast<float>(h)};
  SDL_RenderCopyF(r_, t, nullptr, &dst);
  ++draw_calls_;
}

void Renderer::add_rect(const rt::DrawCmd& c, float vx, float vy) {
  const float x0 = std::min(c.x, c.x2) - vx, x1 = std::max(c.x, c.x2) - vx;
  const float y0 = std::min(c.y, c.y2) - vy, y1 = std::max(c.y, c.y2) - vy;
  const SDL_Color col = vertex_colour(c);
  const int base = static_cast<int>(batch_.vertices.size());
  batch_.vertices.push_back({{x0, y0}, col, {0, 0}});
  batch_.vertices.push_back({{x1, y0}, col, {0, 0}});
  batch_.vertices.push_back({{x1, y1}, col, {0, 0}});
  batch_.vertices.push_back({{x0, y1}, col, {0, 0}});
  for (int i : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + i);
}

// A disc to half a pixel inside its edge, then a one-pixel rim fading to
// clear: smooth edges, still one batch for all circles. SDL's software
// renderer blends such thin triangles unevenly, so there the disc is plain.
void Renderer::add_circle(const rt::DrawCmd& c, float vx, float vy) {
  const float r = c.x2;
  if (r <= 0) return;
  const SDL_Color col = vertex_colour(c);
  const SDL_Color clear{col.r, col.g, col.b, 0};
  const float cx = c.x - vx, cy = c.y - vy;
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

const std::vector<SDL_FPoint>& Renderer::unit_circle(int segments) {
  std::vector<SDL_FPoint>& u = unit_circles_[segments];
  if (u.empty())
    for (int i = 0; i < segments; ++i) {
      const double a = 2 * std::numbers::pi * i / segments;
      u.push_back({static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))});
    }
  return u;
}

void Renderer::add_glyphs(const rt::DrawList& list, const rt::DrawCmd& c, float vx, float vy) {
  const int end = std::min(c.first + c.count, static_cast<int>(list.quads.size()));
  const SDL_Color col = vertex_colour(c);
  // Turned glyphs turn each corner about the command's point,
  // counterclockwise on screen, y growing downward.
  const double r = c.rotation * (std::numbers::pi / 180.0);
  const auto cs = static_cast<float>(std::cos(r)), sn = static_cast<float>(std::sin(r));
  const auto at = [&](float x, float y) -> SDL_FPoint {
    if (c.rotation == 0) return {x - vx, y - vy};
    const float u = x - c.x, d = y - c.y;
    return {c.x - vx + u * cs + d * sn, c.y - vy - u * sn + d * cs};
  };
  for (int i = std::max(c.first, 0); i < end; ++i) {
    const rt::GlyphQuad& q = list.quads[i];
    const int base = static_cast<int>(batch_.vertices.size());
    batch_.vertices.push_back({at(q.x0, q.y0), col, {q.u0, q.v0}});
    batch_.vertices.push_back({at(q.x1, q.y0), col, {q.u1, q.v0}});
    batch_.vertices.push_back({at(q.x1, q.y1), col, {q.u1, q.v1}});
    batch_.vertices.push_back({at(q.x0, q.y1), col, {q.u0, q.v1}});
    for (int k : {0, 1, 2, 0, 2, 3}) batch_.indices.push_back(base + k);
  }
}

void Renderer::batch_for(SDL_Texture* texture) {
  if (texture == batch_.texture) return;
  flush();
  batch_.texture = texture;
}

void Renderer::flush() {
  if (!batch_.indices.empty()) {
    SDL_RenderGeometry(r_, batch_.texture, batch_.vertices.data(),
                       static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                       static_cast<int>(batch_.indices.size()));
    ++draw_calls_;
  }
  batch_.vertices.clear();
  batch_.indices.clear();
}

Letterbox Renderer::letterbox() const {
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r_, &ow, &oh);
  return sdl::letterbox(surface_w_, surface_h_, ow, oh);
}

void Renderer::present() {
  SDL_SetRenderTarget(r_, nullptr);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  const Letterbox box = letterbox();
  const SDL_FRect dst{box.x, box.y, surface_w_ * box.scale, surface_h_ * box.scale};
  SDL_RenderCopyF(r_, logical_, nullptr, &dst);
  SDL_RenderPresent(r_);
}

bool Renderer::read_pixels(Pixels& out) {
  out.width = surface_w_;
  out.height = surface_h_;
  out.rgba.assign(static_cast<std::size_t>(surface_w_) * surface_h_ * 4, 0);
  SDL_SetRenderTarget(r_, logical_);
  const int rc =
      SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), surface_w_ * 4);
  SDL_SetRenderTarget(r_, nullptr);
  return rc == 0;
}

}  // namespace sdl
