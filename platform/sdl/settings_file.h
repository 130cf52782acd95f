// The settings file on the desktop: settings.ini in the per-user folder,
// read whole and replaced atomically (a temporary file beside it, flushed,
// then renamed), so a crash or a full disk never leaves a half-written file.
#pragma once
#include <string>

#include "runtime/settings.h"

namespace sdl {

class FileSettings : public rt::SettingsStore {
 public:
  // An empty path keeps nothing: loads find nothing and saves fail.
  explicit FileSettings(std::string path) : path_(std::move(path)) {}

  rt::SettingsBytes load() override;
  bool save(std::string_view bytes) override;
  bool set_aside() override;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace sdl
