// The long monkey run (make soak): random input through the headless core
// for a million frames or as many as asked, every invariant checked after
// every frame. Prints the frames a second and the peak memory; a broken
// invariant prints the session that replays it and exits 1.
//
//   ft_soak [FRAMES [SEED]]
//   ft_soak --replay SESSION   replays a session, checking the same invariants
//                              (also flavour_tree --replay SESSION shows it)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/session_file.h"
#include "platform/headless/replay.h"
#include "tests/monkey/monkey.h"

namespace {

int replay(const char* path) {
  rt::Session session;
  std::string error;
  if (!files::read_session(path, session, error)) {
    std::fprintf(stderr, "ft_soak: %s\n", error.c_str());
    return 2;
  }
  headless::Replay replay(session);
  while (replay.step()) {
    const std::string what = monkey::broken(replay.platform());
    if (!what.empty()) {
      std::printf("broken at frame %llu: %s\n", static_cast<unsigned long long>(replay.frame()),
                  what.c_str());
      return 1;
    }
  }
  std::printf("every invariant held over %llu frames\n",
              static_cast<unsigned long long>(replay.frame()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--replay") return replay(argv[2]);
  const auto number = [&](int i, unsigned long long fallback) {
    return argc > i ? std::strtoull(argv[i], nullptr, 10) : fallback;
  };
  const std::uint64_t frames = number(1, 1000000), seed = number(2, 1);
  const auto start = std::chrono::steady_clock::now();
  const monkey::Report r = monkey::run(seed, frames);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "ft_soak: seed %llu, %llu frames over %llu launches in %.1f s: %.0f frames a second, "
      "peak memory %.1f MiB\n",
      static_cast<unsigned long long>(seed), static_cast<unsigned long long>(r.frames),
      static_cast<unsigned long long>(r.launches), seconds, r.frames / seconds,
      usage.ru_maxrss / 1024.0);
  if (r.failure.empty()) return 0;
  std::printf("broken: %s\nThe session that replays it:\n%s", r.failure.c_str(), r.session.c_str());
  return 1;
}
