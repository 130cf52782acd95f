#include "platform/sdl/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/sdl/settings_folder.h"

namespace sdl {
namespace {

using Status = rt::SettingsBytes::Status;

// Closes a file descriptor when it goes out of scope.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting failure: a failed close can mean lost writes.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Makes a rename in the folder survive a power cut. Best effort: not every
// file system can sync a folder, and the rename itself has already happened.
void sync_folder(const std::string& path) {
  Fd folder(::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) ::fsync(folder.get());
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

// Saves killed between writing their temporary file and renaming it leave
// it behind; each run clears those of earlier ones, beside the file and
// beside where its link leads.
void FileSettings::tidy_once() {
  if (tidied_) return;
  tidied_ = true;
  remove_left_temp_files(path_);
  const std::optional<std::string> end = link_end(path_);
  if (end && *end != path_) remove_left_temp_files(*end);
}

rt::SettingsBytes FileSettings::load() {
  if (path_.empty()) return {Status::missing, {}};
  tidy_once();
  // Non-blocking, so that a pipe left where the file should be cannot hang
  // the launch; it is then found not to be a regular file.
  Fd file(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    const bool absent = errno == ENOENT || errno == ENOTDIR;
    return {absent ? Status::missing : Status::unusable, {}};
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0 ||
      static_cast<std::uintmax_t>(info.st_size) > rt::settings_size_limit)
    return {Status::unusable, {}};

  // The file may grow after the size check: read one byte past the limit at
  // most, enough to tell it is too large.
  std::string bytes(rt::settings_size_limit + 1, '\0');
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return {Status::unusable, {}};
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > rt::settings_size_limit) return {Status::unusable, {}};
  bytes.resize(got);
  return {Status::ok, std::move(bytes)};
}

bool FileSettings::save(std::string_view bytes) {
  if (path_.empty()) return false;
  tidy_once();
  const std::optional<std::string> end = link_end(path_);
  if (!end) return false;
  const std::string temp = temp_file_of(*end);
  ::unlink(temp.c_str());  // left by an earlier run that had this process id
  struct stat old {};
  const bool replacing = ::lstat(end->c_str(), &old) == 0 && S_ISREG(old.st_mode);
  Fd file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (file.get() < 0) return false;
  // A file the user made private stays private.
  const bool written = (!replacing || ::fchmod(file.get(), old.st_mode & 0777) == 0) &&
                       write_all(file.get(), bytes) && ::fsync(file.get()) == 0;
  if (!file.close() || !written || std::rename(temp.c_str(), end->c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(*end);
  return true;
}

bool FileSettings::set_aside() {
  if (path_.empty()) return false;
  tidy_once();
  if (!move_aside(path_)) return false;
  sync_folder(path_);
  return true;
}

}  // namespace sdl
