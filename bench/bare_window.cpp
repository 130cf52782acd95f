// The least an SDL program does to show a window: open it, make a renderer,
// present one cleared frame, and leave at once. The start-up comparison runs
// it beside the app's own first frame.
#include <SDL.h>
#include <unistd.h>

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 360,
                                        640, SDL_WINDOW_RESIZABLE);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 246, 243, 238, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  _exit(0);  // as the app's first frame leaves: no tear-down timed
}
