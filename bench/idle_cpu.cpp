// What the desktop app costs while nobody touches it: the root list at rest
// over the drifting backdrop, the notices put away, run by the app's own
// loop in real time. Prints the CPU the whole process used (every thread,
// the GL driver's too) over five seconds, in cores, beside the goal.
//
//   ft_idle_cpu [RENDER_DRIVER]      SDL's choice unless named; run under a display
#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "notices/disclaimer.h"
#include "notices/whats_new.h"
#include "platform/desktop_art/desktop_art.h"
#include "platform/sdl/sdl_platform.h"

namespace {

constexpr Uint32 settle_ms = 2000, measure_ms = 5000;

struct Sample {
  double cpu_s = 0;
  std::chrono::steady_clock::time_point at;
};
Sample start_sample, end_sample;

Sample take() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return {s(u.ru_utime) + s(u.ru_stime), std::chrono::steady_clock::now()};
}

Uint32 begin_measuring(Uint32, void*) {
  start_sample = take();
  return 0;
}

Uint32 end_measuring(Uint32, void*) {
  end_sample = take();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const char* driver = argc > 1 ? argv[1] : "SDL's choice";
  if (argc > 1) setenv("SDL_RENDER_DRIVER", driver, 1);
  char home[] = "/tmp/ft-idle-XXXXXX";
  if (mkdtemp(home)) setenv("XDG_DATA_HOME", home, 1);
  rt::Assets assets;
  if (!desktop_art::load_assets(assets)) return 1;
  sdl::OpenFailure failure;
  const auto p = sdl::Platform::open(assets, 1, &failure);
  if (!p) {
    std::fprintf(stderr, "ft_idle_cpu: %s\n", failure.message.c_str());
    return 1;
  }
  // The first launch's notices come and go in the first seconds: put away
  // as they appear, then the root list rests.
  for (int i = 0; i < 240; ++i) {
    p->game().world().with<notices::disclaimer>([](notices::disclaimer& d) { d.remove(); });
    p->game().world().with<notices::whats_new>([](notices::whats_new& n) { n.remove(); });
    p->pump_events();
    p->run_frame();
  }
  SDL_AddTimer(settle_ms, begin_measuring, nullptr);
  SDL_AddTimer(settle_ms + measure_ms, end_measuring, nullptr);
  p->run();
  const double wall = std::chrono::duration<double>(end_sample.at - start_sample.at).count();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(SDL_GetRenderer(p->window()), &info);
  std::printf("desktop CPU while idle on the root list (SDL's %s renderer, %.0f s):\n",
              info.name ? info.name : driver, wall);
  std::printf("  %.2f cores   goal: at most 0.5 core\n",
              wall > 0 ? (end_sample.cpu_s - start_sample.cpu_s) / wall : 0.0);
  std::fflush(stdout);
  _exit(0);
}
