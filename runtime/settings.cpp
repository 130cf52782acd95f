#include "runtime/settings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "runtime/ini.h"

namespace rt {

double Settings::read_number(std::string_view section, std::string_view key, double fallback) {
  if (!store_) return fallback;
  const SettingsBytes stored = store_->load();
  if (stored.status != SettingsBytes::Status::ok || !ini_is_text(stored.bytes)) return fallback;
  return ini_read_number(stored.bytes, section, key).value_or(fallback);
}

// The results of save and set_aside are not acted on: a setting that cannot
// be kept costs the app nothing but a default on the next launch, and there
// is no one to tell mid-run.
void Settings::write_number(std::string_view section, std::string_view key, double value) {
  // nan and infinity would be written as words the reader rejects.
  if (!store_ || !std::isfinite(value)) return;
  // The shortest digits that read back as the same double, in no locale.
  char digits[32];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  if (error != std::errc()) return;
  const std::string_view number(digits, static_cast<std::size_t>(end - digits));

  const std::string fresh = ini_write_value("", section, key, number);
  if (fresh.empty()) return;  // not a section and key the text can hold
  const SettingsBytes stored = store_->load();
  if (stored.status == SettingsBytes::Status::missing) {
    store_->save(fresh);
    return;
  }
  if (stored.status == SettingsBytes::Status::ok && ini_is_text(stored.bytes)) {
    const std::string edited = ini_write_value(stored.bytes, section, key, number);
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
