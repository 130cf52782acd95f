#include "platform/sdl/background_saves.h"

namespace sdl {

BackgroundSaves::~BackgroundSaves() {
  {
    const std::lock_guard lock(m_);
    stop_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

rt::SettingsBytes BackgroundSaves::load() {
  std::unique_lock lock(m_);
  if (pending_) return {rt::SettingsBytes::Status::ok, *pending_};
  return file_.load();  // the writer is idle: nothing is pending
}

bool BackgroundSaves::save(std::string_view bytes) {
  {
    const std::lock_guard lock(m_);
    pending_ = std::string(bytes);
    if (!writer_.joinable()) writer_ = std::thread([this] { write(); });
  }
  changed_.notify_all();
  return true;
}

bool BackgroundSaves::set_aside() {
  std::unique_lock lock(m_);
  changed_.wait(lock, [this] { return !pending_ && !writing_; });
  return file_.set_aside();
}

void BackgroundSaves::wait() {
  std::unique_lock lock(m_);
  changed_.wait(lock, [this] { return !pending_ && !writing_; });
}

// The text stays pending while it is written, so loads keep seeing it; one
// saved meanwhile is written next.
void BackgroundSaves::write() {
  std::unique_lock lock(m_);
  for (;;) {
    changed_.wait(lock, [this] { return pending_ || stop_; });
    if (!pending_) return;  // stopping with nothing left to write
    const std::string text = *pending_;
    writing_ = true;
    lock.unlock();
    file_.save(text);
    lock.lock();
    writing_ = false;
    if (pending_ == text) pending_.reset();
    changed_.notify_all();
  }
}

}  // namespace sdl
