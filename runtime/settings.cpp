#include "runtime/settings.h"

#include <cmath>
#include <string>

#include "runtime/ini.h"
#include "runtime/number_text.h"

namespace rt {

double Settings::read_number(std::string_view section, std::string_view key, double fallback) {
  if (!store_) return fallback;
  const SettingsBytes stored = store_->load();
  if (stored.status != SettingsBytes::Status::ok || !ini_is_text(stored.bytes)) return fallback;
  return ini_read_number(stored.bytes, section, key).value_or(fallback);
}

std::string Settings::read_text(std::string_view section, std::string_view key,
                                std::string_view fallback) {
  if (!store_) return std::string(fallback);
  const SettingsBytes stored = store_->load();
  if (stored.status != SettingsBytes::Status::ok || !ini_is_text(stored.bytes))
    return std::string(fallback);
  return std::string(ini_read_value(stored.bytes, section, key).value_or(fallback));
}

void Settings::write_number(std::string_view section, std::string_view key, double value) {
  // nan and infinity would be written as words the reader rejects.
  if (!std::isfinite(value)) return;
  char digits[32];
  const std::size_t length = number_to_text(value, digits, sizeof digits);
  if (length == 0) return;
  write_text(section, key, std::string_view(digits, length));
}

// The results of save and set_aside are not acted on: a setting that cannot
// be kept costs the app nothing but a default on the next launch, and there
// is no one to tell mid-run.
void Settings::write_text(std::string_view section, std::string_view key, std::string_view value) {
  if (!store_) return;
  const std::string fresh = ini_write_value("", section, key, value);
  if (fresh.empty()) return;  // not a section and key the text can hold
  const SettingsBytes stored = store_->load();
  if (stored.status == SettingsBytes::Status::missing) {
    store_->save(fresh);
    return;
  }
  if (stored.status == SettingsBytes::Status::ok && ini_is_text(stored.bytes)) {
    const std::string edited = ini_write_value(stored.bytes, section, key, value);
    // A text grown past the limit would be unreadable next time: treat it
    // like any other text that cannot hold the setting.
    if (edited.size() <= settings_size_limit) {
      if (edited != stored.bytes) store_->save(edited);  // no rewrite for the same text
      return;
    }
  }
  // Bytes that cannot be edited are moved aside, never overwritten: if they
  // cannot be moved, nothing is saved.
  if (store_->set_aside()) store_->save(fresh);
}

}  // namespace rt
