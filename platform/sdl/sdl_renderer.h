// Turns the core's draw list into SDL_Renderer work: the sprite and font
// textures, the render targets the app asks for, and the logical surface the
// frame is drawn into before it is scaled onto the window.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw_list.h"

namespace sdl {

// The logical surface's pixels, RGBA, top row first.
struct Pixels {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Where the logical surface lands in the window's drawable area: its top-left
// corner and its scale, in output pixels.
struct Letterbox {
  float x = 0, y = 0, scale = 1;
};

Letterbox letterbox(int surface_w, int surface_h, int output_w, int output_h);

// A circle is drawn with one segment for every 8 px of its rim, within 12 to this.
inline constexpr int max_circle_segments = 256;

class Renderer {
 public:
  // The assets must outlive the renderer.
  Renderer(SDL_Renderer* renderer, const rt::Assets& assets);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Makes the logical surface (width x ceil(height)) and uploads every
  // sprite and font. False, with SDL's error set, when a texture fails.
  bool init(int surface_w, double surface_h);

  // Runs the frame's render-target work, then draws its commands into the
  // logical surface, which holds the previous frame until then.
  void draw(const rt::DrawList& list);
  // The SDL draw calls the last draw() made: batched shapes and glyphs share one.
  int draw_calls() const { return draw_calls_; }
  // Scales the logical surface onto the window, letterboxed in black.
  void present();

  Letterbox letterbox() const;
  int surface_width() const { return surface_w_; }
  int surface_height() const { return surface_h_; }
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

 private:
  struct Batch {
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  bool upload_assets();
  bool upload_sprite(int id);
  bool upload_font(int id);
  void free_textures();
  void run_surface_ops(const rt::DrawList& list);
  void draw_sprite(const rt::DrawCmd& c, float vx, float vy);
  void draw_surface(const rt::DrawCmd& c, float vx, float vy);
  void add_rect(const rt::DrawCmd& c, float vx, float vy);
  void add_circle(const rt::DrawCmd& c, float vx, float vy);
  // Points round a circle of radius 1, worked out once for each segment count.
  const std::vector<SDL_FPoint>& unit_circle(int segments);
  void add_glyphs(const rt::DrawList& list, const rt::DrawCmd& c, float vx, float vy);
  // Starts batching for texture (null: plain shapes), drawing what was
  // batched for another texture first.
  void batch_for(SDL_Texture* texture);
  void flush();

  SDL_Renderer* r_;
  const rt::Assets& assets_;
  // SDL's software renderer garbles large turned triangles, so it turns
  // sprites with its own rotated copy instead.
  bool software_ = false;
  int draw_calls_ = 0;
  std::array<std::vector<SDL_FPoint>, max_circle_segments + 1> unit_circles_;
  int surface_w_ = 0, surface_h_ = 0;
  SDL_Texture* logical_ = nullptr;
  std::vector<SDL_Texture*> sprites_;               // by sprite id
  std::vector<SDL_Texture*> fonts_;                 // by font id
  std::vector<SDL_Texture*> surfaces_;              // by the app's surface id; null when gone
  std::vector<int> queued_sprites_, queued_fonts_;  // late art still to upload
  Batch batch_;
};

}  // namespace sdl
