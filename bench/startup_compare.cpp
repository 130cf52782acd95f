// Start-up and memory beside a bare SDL window: runs ft_first_frame (the app
// to its first presented frame) and ft_bare_window alternately, each as a
// fresh process, and prints the medians of their times from launch to exit
// and of their peak memory, with the goals: at most 1.15 times the bare
// program's time and at most 15 MB more memory.
//
//   ft_startup_compare [RUNS]      the programs are looked for beside it
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double seconds = 0;
  double peak_mb = 0;
  bool ok = false;
};

Run launch(const std::string& program) {
  Run r;
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return r;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024;  // KiB on Linux
  r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  std::string dir = argv[0];
  dir = dir.substr(0, dir.find_last_of('/') + 1);
  // With no display named, SDL's offscreen driver stands in for one; the
  // settings go to a folder of the run's own.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
  char home[] = "/tmp/ft-startup-XXXXXX";
  if (mkdtemp(home)) setenv("XDG_DATA_HOME", home, 1);

  std::vector<double> app_s, bare_s, app_mb, bare_mb, ratio;
  for (int i = 0; i < runs; ++i) {
    const Run a = launch(dir + "ft_first_frame");
    const Run b = launch(dir + "ft_bare_window");
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "ft_startup_compare: %s did not reach its first frame\n",
                   a.ok ? "ft_bare_window" : "ft_first_frame");
      return 1;
    }
    app_s.push_back(a.seconds);
    bare_s.push_back(b.seconds);
    app_mb.push_back(a.peak_mb);
    bare_mb.push_back(b.peak_mb);
    ratio.push_back(a.seconds / b.seconds);
  }
  const char* video = std::getenv("SDL_VIDEODRIVER");
  std::printf("desktop start to first presented frame (%d runs each, alternated, video %s):\n",
              runs, video ? video : "SDL's choice");
  std::printf("  app %.0f ms, bare window %.0f ms: %.2fx   goal: at most 1.15x\n",
              median(app_s) * 1000, median(bare_s) * 1000, median(ratio));
  std::printf("desktop peak memory at the first frame:\n");
  std::printf("  app %.1f MB, bare window %.1f MB: +%.1f MB   goal: at most +15 MB\n",
              median(app_mb), median(bare_mb), median(app_mb) - median(bare_mb));
  return 0;
}
