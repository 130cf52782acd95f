/*
 * Keeps the settings text in an optional, so saved empty bytes stay distinct from missing ones.
 */
#include "runtime/memory_settings.h"

namespace rt {

SettingsBytes MemorySettings::load() {
  using Status = SettingsBytes::Status;
  if (!text_) return {Status::missing, {}};
  if (unreadable || text_->size() > settings_size_limit) return {Status::unusable, {}};
  return {Status::ok, *text_};
}

bool MemorySettings::save(std::string_view bytes) {
  if (full) return false;
  text_ = std::string(bytes);
  ++saves_;
  return true;
}

bool MemorySettings::set_aside() {
  if (!text_) return false;
  aside_ = std::move(text_);
  // A moved-from optional still holds a value, so without this load would not report missing.
  text_.reset();
  return true;
}

}  // namespace rt
