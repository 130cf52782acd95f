// Start-up and memory beside a bare SDL window: runs ft_first_frame (the app
// to its first presented frame), ft_bare_window and ft_textured_window in
// turn, each as a fresh process, and prints the medians of their times from
// launch to exit and of their peak memory, with the goals: at most 1.15
// times the bare program's time and at most 15 MB more memory. The textured
// window, one frame drawn the app's way with nothing of the app, is printed
// beneath as the floor that way of drawing sets on this machine.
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

// What a program prints on its first line, or nothing.
std::string first_line(const std::string& program, const char* arg) {
  int fd[2];
  if (pipe(fd) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fd[0]);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(arg), nullptr};
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(fd[1]);
  std::string out;
  char buf[256];
  for (ssize_t n; started && (n = read(fd[0], buf, sizeof buf)) > 0;)
    out.append(buf, static_cast<std::size_t>(n));
  close(fd[0]);
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  return out.substr(0, out.find('\n'));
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

  std::vector<double> app_s, bare_s, floor_s, app_mb, bare_mb, floor_mb, ratio, floor_ratio;
  for (int i = 0; i < runs; ++i) {
    const Run a = launch(dir + "ft_first_frame");
    const Run b = launch(dir + "ft_bare_window");
    const Run f = launch(dir + "ft_textured_window");
    if (!a.ok || !b.ok || !f.ok) {
      std::fprintf(stderr, "ft_startup_compare: %s did not reach its first frame\n",
                   !a.ok   ? "ft_first_frame"
                   : !b.ok ? "ft_bare_window"
                           : "ft_textured_window");
      return 1;
    }
    app_s.push_back(a.seconds);
    bare_s.push_back(b.seconds);
    floor_s.push_back(f.seconds);
    app_mb.push_back(a.peak_mb);
    bare_mb.push_back(b.peak_mb);
    floor_mb.push_back(f.peak_mb);
    ratio.push_back(a.seconds / b.seconds);
    floor_ratio.push_back(f.seconds / b.seconds);
  }
  const char* video = std::getenv("SDL_VIDEODRIVER");
  const std::string drawn_by = first_line(dir + "ft_textured_window", "--gl-name");
  std::printf("desktop start to first presented frame (%d runs each, alternated, video %s, %s):\n",
              runs, video ? video : "SDL's choice",
              drawn_by.empty() ? "renderer unknown" : drawn_by.c_str());
  std::printf("  app %.0f ms, bare window %.0f ms: %.2fx   goal: at most 1.15x\n",
              median(app_s) * 1000, median(bare_s) * 1000, median(ratio));
  std::printf(
      "  floor, one textured frame drawn the app's way and nothing of the app: %.0f ms, %.2fx\n",
      median(floor_s) * 1000, median(floor_ratio));
  std::printf("desktop peak memory at the first frame:\n");
  std::printf("  app %.1f MB, bare window %.1f MB: +%.1f MB   goal: at most +15 MB\n",
              median(app_mb), median(bare_mb), median(app_mb) - median(bare_mb));
  std::printf("  floor, the same textured frame: %.1f MB, +%.1f MB\n", median(floor_mb),
              median(floor_mb) - median(bare_mb));
  return 0;
}
