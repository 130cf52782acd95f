/*
 * Each run publishes one job under the mutex and raises the round number; the threads wake, work
 * their bands unlocked and count themselves off while the caller does band 0. The fields hold a
 * single job, so runs must not overlap.
 */
#include "platform/sdl/row_bands.h"

namespace sdl {

RowBands::RowBands(int threads) {
  for (int i = 0; i < threads; ++i) threads_.emplace_back([this, i] { serve(i + 1); });
}

RowBands::~RowBands() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  start_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void RowBands::band(int index, int& first, int& end) const {
  const auto n = static_cast<std::int64_t>(threads_.size()) + 1;
  // Neighbours share an edge: 10 rows among 3 give 0-3, 3-6 and 6-10.
  first = static_cast<int>(rows_ * index / n);
  end = static_cast<int>(rows_ * (index + 1) / n);
}

void RowBands::run_bands(int rows, const void* job, Call call) {
  if (rows <= 0) return;
  if (threads_.empty()) {
    call(job, 0, rows);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    rows_ = rows;
    job_ = job;
    call_ = call;
    busy_ = static_cast<int>(threads_.size());
    ++round_;
  }
  start_.notify_all();
  int first = 0, end = 0;
  band(0, first, end);
  call(job, first, end);
  std::unique_lock lock(mutex_);
  // The job belongs to the caller, so returning sooner would leave threads a dangling pointer.
  done_.wait(lock, [this] { return busy_ == 0; });
}

void RowBands::serve(int index) {
  std::uint64_t seen = 0;
  for (;;) {
    std::unique_lock lock(mutex_);
    // Comparing rounds catches a run announced before this thread began waiting.
    start_.wait(lock, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    int first = 0, end = 0;
    band(index, first, end);
    const void* job = job_;
    const Call call = call_;
    lock.unlock();
    if (first < end) call(job, first, end);
    lock.lock();
    if (--busy_ == 0) done_.notify_one();
  }
}

}  // namespace sdl
