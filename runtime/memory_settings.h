// A settings store in memory: the tests' (its text can be set before a launch
// and read after it, and it can be told to fail) and a replayed session's,
// which must not touch the user's own settings.
#pragma once
#include <optional>
#include <string>
#include <utility>

#include "runtime/settings.h"

namespace rt {

class MemorySettings : public SettingsStore {
 public:
  MemorySettings() = default;
  explicit MemorySettings(std::string text) : text_(std::move(text)) {}

  SettingsBytes load() override;
  bool save(std::string_view bytes) override;
  bool set_aside() override;

  // What is stored now; nullopt when nothing is.
  const std::optional<std::string>& text() const { return text_; }
  // Bytes moved out of the way by set_aside, the latest last.
  const std::optional<std::string>& set_aside_text() const { return aside_; }
  int saves() const { return saves_; }

  bool unreadable = false;  // load reports the text as unusable
  bool full = false;        // save fails, keeping the old text

 private:
  std::optional<std::string> text_;
  std::optional<std::string> aside_;
  int saves_ = 0;
};

}  // namespace rt
