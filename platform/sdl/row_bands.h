// The rows of an area shared out among a few threads kept for the purpose,
// the caller's among them: SDL's software renderer samples its turned
// sprites (the wheel, a screen's worth of pixels at a phone's density) a
// band of rows each.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace sdl {

class RowBands {
 public:
  // threads beside the caller's; none runs every band on the caller's.
  explicit RowBands(int threads);
  ~RowBands();
  RowBands(const RowBands&) = delete;
  RowBands& operator=(const RowBands&) = delete;

  // Runs job(first, end) on bands of [0, rows) that together cover it once,
  // and returns when every band is done. Jobs of one run must not touch the
  // same memory.
  template <class Job>
  void run(int rows, const Job& job) {
    run_bands(rows, &job,
              [](const void* j, int first, int end) { (*static_cast<const Job*>(j))(first, end); });
  }

 private:
  using Call = void (*)(const void* job, int first, int end);
  void run_bands(int rows, const void* job, Call call);
  void serve(int index);
  // The band of rows the thread of index (the caller's is 0) takes.
  void band(int index, int& first, int& end) const;

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable start_, done_;
  std::uint64_t round_ = 0;  // which run the threads are to do
  int busy_ = 0;             // threads still on this run
  bool stopping_ = false;
  int rows_ = 0;
  const void* job_ = nullptr;
  Call call_ = nullptr;
};

}  // namespace sdl
