// The settings file on the desktop: settings.ini in the per-user folder,
// read whole and replaced atomically (a temporary file beside it, flushed,
// then renamed), so a crash or a full disk never leaves a half-written file.
// A link in its place is written through, so it keeps leading where the
// user pointed it; the file keeps its permissions; unreadable files are set
// aside a few copies deep (settings_folder.h).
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
  // Before the first use of the file, not on making this: a replay makes one
  // and never touches the user's folder.
  void tidy_once();

  std::string path_;
  bool tidied_ = false;
};

}  // namespace sdl
