// The least a program does to show one frame drawn the way the app draws:
// its window at the app's size, the renderer the app asks for, one small
// textured quad blended into a 720 x 1280 logical target, the target scaled
// onto the window, one present, and gone. Nothing of the app: no art, fonts
// or lexicon. On a GL that rasterises on the CPU the first textured draw
// starts its shader compiler, so this is the floor beneath the app's own
// start-up there; the start-up comparison prints it beside the app.
//
//   ft_textured_window            as above
//   ft_textured_window --gl-name  prints the renderer's and GL's names
#include <SDL.h>
#include <SDL_opengl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int logical_w = 720, logical_h = 1280;
constexpr int phone_w = 1080, phone_h = 1920;  // the app's default phone

}  // namespace

int main(int argc, char** argv) {
  const bool name_only = argc > 1 && std::strcmp(argv[1], "--gl-name") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  // The app's window on this desktop: its phone, shrunk to fit keeping its shape.
  SDL_Rect usable{0, 0, phone_w, phone_h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const double fit = std::min(
      {1.0, static_cast<double>(usable.w) / phone_w, static_cast<double>(usable.h) / phone_h});
  const int ww = std::max(1, static_cast<int>(phone_w * fit + 0.5));
  const int wh = std::max(1, static_cast<int>(phone_h * fit + 0.5));
  SDL_Window* window = SDL_CreateWindow("textured", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        ww, wh, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* r =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!r) return 1;
  if (name_only) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const char* gl = nullptr;
    if (info.name && std::strcmp(info.name, "opengl") == 0) {
      using GetString = const GLubyte*(APIENTRY*)(GLenum);
      if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString")))
        gl = reinterpret_cast<const char*>(get(GL_RENDERER));
    }
    std::printf("SDL's %s renderer%s%s\n", info.name ? info.name : "unknown", gl ? ", GL " : "",
                gl ? gl : "");
    std::fflush(stdout);
    _exit(0);
  }
  SDL_Texture* target = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                          logical_w, logical_h);
  // A soft-edged dot: half its texels part clear, so it blends.
  std::vector<Uint32> dot(64 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int d = (x - 32) * (x - 32) + (y - 32) * (y - 32);
      const Uint32 a = d >= 1024 ? 0 : static_cast<Uint32>(255 - d / 4);
      dot[static_cast<std::size_t>(y) * 64 + x] = a << 24 | 0x3a6ea5;
    }
  SDL_Texture* sprite =
      SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  if (!target || !sprite) return 1;
  SDL_UpdateTexture(sprite, nullptr, dot.data(), 64 * 4);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  SDL_SetRenderTarget(r, target);
  SDL_SetRenderDrawColor(r, 246, 243, 238, 255);
  SDL_RenderClear(r);
  const SDL_FRect at{328.5f, 608.5f, 64, 64};
  SDL_RenderCopyF(r, sprite, nullptr, &at);
  SDL_SetRenderTarget(r, nullptr);
  int ow = 0, oh = 0;
  SDL_GetRendererOutputSize(r, &ow, &oh);
  const float scale =
      std::min(static_cast<float>(ow) / logical_w, static_cast<float>(oh) / logical_h);
  const SDL_FRect dst{(ow - logical_w * scale) / 2, (oh - logical_h * scale) / 2, logical_w * scale,
                      logical_h * scale};
  SDL_RenderCopyF(r, target, nullptr, &dst);
  SDL_RenderPresent(r);
  _exit(0);  // as the app's first frame leaves: no tear-down timed
}
