// What one frame of the desktop app costs, the tree at rest and the wheel
// coasting: the core's step, drawing the frame at the window's pixels and
// presenting it, on SDL's offscreen video driver at 1080 x 1920 with each
// render driver that works here. Beside the time, the CPU the whole process
// spent a frame (a CPU rasteriser's thread too), and the goal: under 16.7 ms
// (60 frames a second) with the software renderer, at most 3 ms of the app's
// own thread's CPU with OpenGL.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "notices/disclaimer.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// The app's assets, loaded once for the whole run.
const rt::Assets& assets() { return headless::shared_assets(); }

// The benchmarks launch the app as if for the first time, with settings in a
// folder of their own, so the user's own settings are never touched.
void use_own_settings_folder() {
  static const bool done = [] {
    static char home[] = "/tmp/ft-bench-XXXXXX";
    if (mkdtemp(home)) setenv("XDG_DATA_HOME", home, 1);
    return true;
  }();
  (void)done;
}

void push_button(sdl::Platform& p, bool down, double x, double y) {
  const SDL_FPoint w = p.to_window(x, y);
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = SDL_GetWindowID(p.window());
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<int>(w.x + 0.5f);
  e.button.y = static_cast<int>(w.y + 0.5f);
  SDL_PushEvent(&e);
}

double process_cpu_ms() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

// Times the loop's frames with the whole process's CPU beside them.
class FrameCost {
 public:
  FrameCost(benchmark::State& state, const char* driver)
      : state_(state), software_(std::string(driver) == "software"), start_(process_cpu_ms()) {}
  ~FrameCost() {
    const auto n = static_cast<double>(state_.iterations());
    if (n > 0) state_.counters["process_cpu_ms"] = (process_cpu_ms() - start_) / n;
    state_.SetLabel(software_ ? "goal: under 16.7 ms a frame"
                              : "goal: CPU (the app's thread) at most 3 ms");
  }

 private:
  benchmark::State& state_;
  bool software_;
  double start_;
};

void frames(sdl::Platform& p, int n) {
  for (int i = 0; i < n; ++i) {
    p.pump_events();
    p.run_frame();
  }
}

// The app on a 1080 x 1920 display with the given render driver, 30 frames
// in with the disclaimer put away; none (the benchmark skipped) when the
// driver cannot open here.
std::unique_ptr<sdl::Platform> open_app(benchmark::State& state, const char* driver) {
  use_own_settings_folder();
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_RENDER_DRIVER", driver, 1);
  // A machine without a GPU driver shows the software renderer's frames
  // through the window's own memory, not through OpenGL.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", std::string(driver) == "software" ? "0" : "1", 1);
  setenv("FLAVOUR_TREE_DISPLAY", "1080x1920", 1);
  sdl::OpenFailure failure;
  auto p = sdl::Platform::open(assets(), 1, &failure);
  if (!p) {
    state.SkipWithError(failure.message.c_str());
    return nullptr;
  }
  // The offscreen desktop would fit the window into 1024 x 768: the frames
  // are drawn at the phone's own pixels.
  SDL_SetWindowSize(p->window(), 1080, 1920);
  p->game().world().with<notices::disclaimer>([](notices::disclaimer& d) { d.remove(); });
  frames(*p, 30);
  return p;
}

void BM_sdl_frame_wheel_coasting(benchmark::State& state, const char* driver) {
  auto p = open_app(state, driver);
  if (!p) return;
  push_button(*p, true, 24, 640);
  frames(*p, 1);
  push_button(*p, false, 24, 640);
  frames(*p, 50);
  int n = 0;
  const FrameCost cost(state, driver);
  for (auto _ : state) {
    if (n++ % 300 == 0) {  // a fresh flick keeps the wheel coasting
      push_button(*p, true, 300, 640);
      frames(*p, 1);
      push_button(*p, false, 300, 300);
    }
    p->pump_events();
    p->run_frame();
  }
}
// The tree scene at rest over the bubble background, the disclaimer put away.
void BM_sdl_frame_tree_at_rest(benchmark::State& state, const char* driver) {
  auto p = open_app(state, driver);
  if (!p) return;
  const FrameCost cost(state, driver);
  for (auto _ : state) {
    p->pump_events();
    p->run_frame();
  }
}
BENCHMARK_CAPTURE(BM_sdl_frame_tree_at_rest, software, "software")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_sdl_frame_tree_at_rest, opengl, "opengl")->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_sdl_frame_wheel_coasting, software, "software")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_sdl_frame_wheel_coasting, opengl, "opengl")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
