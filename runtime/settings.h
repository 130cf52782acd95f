// The settings file as the core sees it: an INI text of sections and keys
// holding numbers, read with a default and written key by key. The platform
// supplies the storage (a file on the desktop, memory in the tests); the core
// never opens a file itself.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// The whole stored settings text, or why there is none.
struct SettingsBytes {
  enum class Status {
    ok,        // bytes holds the stored text (maybe empty)
    missing,   // nothing is stored yet
    unusable,  // stored, but unreadable or larger than settings_size_limit
  };
  Status status = Status::missing;
  std::string bytes;
};

// Settings files larger than this are not settings files.
inline constexpr std::size_t settings_size_limit = 64 * 1024;

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual SettingsBytes load() = 0;
  // Replaces the stored text as a whole, never leaving a part-written one.
  virtual bool save(std::string_view bytes) = 0;
  // Moves stored bytes that cannot be read as settings out of the way,
  // keeping them, so that a fresh text can be saved in their place.
  virtual bool set_aside() = 0;
};

class Settings {
 public:
  // A null store keeps nothing: every read gives its default.
  explicit Settings(SettingsStore* store) : store_(store) {}

  // The number under [section] key, or fallback when the store, the text,
  // the section or the key is missing or the value is not a number.
  double read_number(std::string_view section, std::string_view key, double fallback);
  // Sets [section] key to value, keeping every other line of the text as it
  // was. Failures are not reported.
  void write_number(std::string_view section, std::string_view key, double value);
  // The same for a word: the value as written, or fallback.
  std::string read_text(std::string_view section, std::string_view key, std::string_view fallback);
  void write_text(std::string_view section, std::string_view key, std::string_view value);

 private:
  SettingsStore* store_;
};

}  // namespace rt
