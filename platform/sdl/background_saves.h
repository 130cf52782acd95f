// Settings saves off the frame's path: a save of settings.ini is flushed to
// the disk twice (the file, then its folder after the rename), which can take
// a disk tens of milliseconds, so the desktop hands each save to a thread of
// its own and goes on. Loads meanwhile see the text being saved, a newer save
// replaces one not yet begun, and nothing is lost at the end: destroying the
// store waits for the last save.
#pragma once
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/settings.h"

namespace sdl {

class BackgroundSaves : public rt::SettingsStore {
 public:
  // The file must outlive this; it is only touched by one thread at a time.
  explicit BackgroundSaves(rt::SettingsStore& file) : file_(file) {}
  ~BackgroundSaves() override;
  BackgroundSaves(const BackgroundSaves&) = delete;
  BackgroundSaves& operator=(const BackgroundSaves&) = delete;

  rt::SettingsBytes load() override;
  // Always true: the outcome of a save comes later, and the core does not
  // act on it (a failed one leaves the file as it was).
  bool save(std::string_view bytes) override;
  bool set_aside() override;

  // Waits until every save handed over has been written.
  void wait();

 private:
  void write();

  rt::SettingsStore& file_;
  std::mutex m_;
  std::condition_variable changed_;
  std::optional<std::string> pending_;  // the newest text not yet on disk
  bool writing_ = false;
  bool stop_ = false;
  std::thread writer_;  // started by the first save
};

}  // namespace sdl
