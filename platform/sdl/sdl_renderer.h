// Turns the core's draw list into SDL_Renderer work at the window's own
// pixels: the frame is drawn into a surface of the logical screen's shape at
// the output's scale (k output px per logical px), every command's place
// times k, with the sprites and fonts as made for that scale, and the
// surface is shown pixel for pixel, letterboxed.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "platform/desktop_art/scaled_art.h"
#include "platform/sdl/opaque_area.h"
#include "platform/sdl/row_bands.h"
#include "platform/sdl/turned_sprite.h"
#include "runtime/assets.h"
#include "runtime/draw_list.h"

namespace sdl {

// The frame's surface's pixels, RGBA, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Where the logical screen lands in the window's drawable area: its top-left
// corner and its scale, in output pixels.
struct Letterbox {
  float x = 0, y = 0, scale = 1;
};

Letterbox letterbox(int surface_w, int surface_h, int output_w, int output_h);

// A circle is drawn with one segment for every 8 output px of its rim, within 12 to this.
inline constexpr int max_circle_segments = 256;

class Renderer {
 public:
  // The assets must outlive the renderer.
  Renderer(SDL_Renderer* renderer, const rt::Assets& assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the frame's surface for a logical screen of width x ceil(height)
  // at the output's scale and uploads every sprite and font for that scale.
  // False, with SDL's error set, when a texture fails.
  bool init(int surface_w, double surface_h);

  // When the output's scale has changed (the window was resized), makes
  // everything again for the new one; true if the app's render targets were
  // lost with it, as after drop_targets(). draw() does it first too.
  bool fit_output();

  // Runs the frame's render-target work, then draws its commands into the
  // frame's surface, which holds the previous frame until then.
  void draw(const rt::DrawList& list);
  // The SDL draw calls the last draw() made: batched shapes and glyphs share one.
  int draw_calls() const { return draw_calls_; }
  // Shows the frame's surface on the window pixel for pixel, letterboxed in black.
  void present();

  // The logical screen's place on the output.
  Letterbox letterbox() const;
  // The logical screen's size, and the frame's surface's in output px.
  int surface_width() const { return surface_w_; }
  int surface_height() const { return surface_h_; }
  int device_width() const { return device_w_; }
  int device_height() const { return device_h_; }
  // Output px per logical px, as the frame's surface is drawn.
  float scale() const { return k_; }
  // Whether it draws a wheel's names set as text (rt::FinerDraw) when the
  // list has them: above 1x, where the screen has more pixels than the art.
  // SDL's software renderer draws the names' art instead.
  bool draws_finer() const { return !software_ && k_ > 1; }
  // The font a glyph command of font id is drawn with: the app's own at
  // scale 1, else one rasterised for the scale. Null if there is none.
  const rt::Font* device_font(int id) const;
  bool read_pixels(Pixels& out);

  // The GPU dropped its render targets: the app's surfaces are gone.
  void drop_targets();
  // The GPU device was reset: every texture is made again.
  bool reset_device();
  // Late art has arrived: every sprite and font still without a texture
  // is queued for upload_queued, which uploads the sprites this frame draws
  // (or if none, the next one) and every font, and says whether the queue is
  // empty.
  void queue_missing();
  bool upload_queued(const rt::DrawList& list);
  // Above 1x, starts making the art for this scale of the sprites still
  // without a texture (the late art's), on a thread of its own, so that
  // their upload once the late art is in place waits for less.
  void start_late_art();

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    int font = -1;        // the font whose atlas the texture is, if it is one
    bool aligned = true;  // every glyph on whole pixels, texel for pixel
    int sprite = -1;      // the sprite whose image the texture is, if it is one
    SDL_ScaleMode filter = SDL_ScaleModeLinear;  // a sprite batch's
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  bool upload_assets();
  // The fonts for this scale of those whose 1x font is loaded, not made yet.
  void make_device_fonts();
  // An opaque rect over the whole logical screen.
  bool fills_surface(const rt::DrawCmd& c, float vx, float vy) const;
  bool upload_sprite(int id);
  bool upload_font(int id);
  void free_textures();
  void run_surface_ops(const rt::DrawList& list);
  // Whether an upright sprite drawn at dst from a texture frame of texels
  // goes on whole pixels, texel for pixel.
  bool snaps(const rt::DrawCmd& c, const SDL_Point& texels, const SDL_FRect& dst) const;
  // Its part under hidden, where the next command is opaque, is not drawn.
  void draw_sprite(const rt::DrawCmd& c, float vx, float vy, const SDL_Rect& hidden);
  // The GPU's sprite draws, into the batch.
  void batch_sprite(const rt::DrawCmd& c, SDL_Texture* t, SDL_ScaleMode filter, const SDL_Rect& src,
                    const SDL_FRect& dst, int flip, const SDL_Rect& hidden, float vx, float vy);
  // Where c, drawn next, is sure to be opaque on the surface; empty if nowhere.
  SDL_Rect opaque_part(const rt::DrawCmd& c, float vx, float vy) const;
  // The frame's sprites with an opaque part, and whether the command at
  // index lies wholly under one drawn after it (so it is not drawn at all).
  void find_covers(const rt::DrawList& list, float vx, float vy);
  // The command at index's sure-opaque part, as found; empty if none.
  SDL_Rect cover_of(int index) const;
  bool covered_later(int index, const rt::DrawCmd& c, float vx, float vy) const;
  // The software renderer's turned sprites, count of them drawn in a row:
  // sampled by turned_sprite into one layer, a streaming texture blended
  // once, which is kept while the same sprites stay put.
  bool turns_itself(const rt::DrawCmd& c) const;
  void draw_turned(const rt::DrawCmd* cmds, int count, float vx, float vy);
  void free_unused_turned();
  void draw_surface(const rt::DrawCmd& c, float vx, float vy);
  void add_rect(const rt::DrawCmd& c, float vx, float vy);
  void add_circle(const rt::DrawCmd& c, float vx, float vy);
  // Points round a circle of radius 1, worked out once for each segment count.
  const std::vector<SDL_FPoint>& unit_circle(int segments);
  // Its quads are in quads (the list's own, or its finer ones).
  void add_glyphs(const std::vector<rt::GlyphQuad>& quads, const rt::DrawCmd& c, float vx,
                  float vy);
  void draw_glyphs(const std::vector<rt::GlyphQuad>& quads, const rt::DrawCmd& c, float vx,
                   float vy);
  // The finer form of the command at index, if the list has one to draw.
  const rt::FinerDraw* finer_at(const rt::DrawList& list, int index) const;
  // Starts batching for texture (null: plain shapes), drawing what was
  // batched for another texture first.
  void batch_for(SDL_Texture* texture);
  // A logical point on the frame's surface.
  SDL_FPoint device(float x, float y, float vx, float vy) const {
    return {(x - vx) * k_, (y - vy) * k_};
  }
  // Sets a texture's filter, SDL's queued draws run first: it applies a
  // texture's filter when it runs them. The texture must be drawn next, as
  // SDL's GL renderer binds it to change its filter.
  void set_filter(SDL_Texture* texture, SDL_ScaleMode& now, SDL_ScaleMode wanted);
  void flush();

  SDL_Renderer* r_;
  const rt::Assets& assets_;
  // SDL's software renderer garbles large turned triangles and its own
  // rotated copy is slow, so there turned sprites are drawn by draw_turned.
  bool software_ = false;
  int draw_calls_ = 0;
  std::array<std::vector<SDL_FPoint>, max_circle_segments + 1> unit_circles_;
  int surface_w_ = 0, surface_h_ = 0;  // the logical screen
  float k_ = 1;                        // output px per logical px
  int device_w_ = 0, device_h_ = 0;    // the frame's surface: the logical screen times k
  SDL_Texture* frame_ = nullptr;
  std::vector<SDL_Texture*> sprites_;  // by sprite id
  // By sprite id: a frame's size in texels as uploaded (the 1x art's, or the
  // art made for a scale near k).
  std::vector<SDL_Point> texels_;
  std::vector<std::vector<SDL_Rect>> opaque_;   // by sprite id and frame: see opaque_area
  std::vector<std::vector<SDL_Rect>> visible_;  // the same: see opaque_area
  std::vector<SDL_ScaleMode> sprite_filters_;   // by sprite id: the filter its texture has
  std::vector<SDL_ScaleMode> font_filters_;     // by font id
  std::vector<SDL_Texture*> fonts_;             // by font id
  std::vector<SDL_Texture*> surfaces_;          // by the app's surface id; null when gone
  std::vector<SDL_Point> surface_sizes_;        // the same: logical px, as asked for
  // By font id, when k is not 1: the fonts rasterised at their sizes times k.
  std::vector<rt::Font> device_fonts_;
  // By sprite id: the art for this scale start_late_art made, until uploaded.
  std::vector<desktop_art::ScaledSprite> late_scaled_;
  std::future<void> late_;
  std::vector<int> queued_sprites_, queued_fonts_;  // late art still to upload
  Batch batch_;
  // On the GPU shapes are drawn from one white texel: every draw then feeds
  // the same vertex layout, one pipeline fewer for a driver to build before
  // the first frame (2.5 ms of start-up on Mesa's CPU rasteriser).
  SDL_Texture* white_ = nullptr;
  struct Cover {
    int index;  // in the frame's commands
    SDL_Rect rect;
  };
  std::vector<Cover> covers_;
  // What a layer of turned sprites holds, compared whole to reuse it.
  static constexpr int max_turned_run = 4;
  struct TurnKey {
    struct One {
      int sprite = -1, frame = 0;
      TurnPlacement at;
      bool operator==(const One&) const = default;
    };
    int count = 0;
    std::array<One, max_turned_run> sprites{};
    bool operator==(const TurnKey&) const = default;
  };
  struct Turned {
    TurnKey key;
    SDL_Rect area{};
    SDL_Texture* texture = nullptr;
    bool used = false;  // this frame
  };
  std::vector<Turned> turned_;
  // The threads that sample them beside the renderer's, made when first needed.
  static constexpr int max_band_threads = 5;
  std::unique_ptr<RowBands> bands_;
  std::vector<std::vector<std::uint8_t>> bled_;  // by sprite id: its pixels as uploaded
};

}  // namespace sdl
