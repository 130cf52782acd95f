#include "platform/sdl/page_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/sdl/settings_folder.h"

namespace sdl {
namespace {

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

bool fail(std::string& why, const std::string& what) {
  why = what + ": " + std::strerror(errno);
  return false;
}

}  // namespace

bool write_page(const std::string& path, std::string_view bytes, std::string& why) {
  // A folder cannot be renamed over; anything else but a file or a link is
  // someone's own (a pipe another program reads), so it is left alone.
  struct stat at {};
  if (::lstat(path.c_str(), &at) == 0 && !S_ISREG(at.st_mode) && !S_ISLNK(at.st_mode)) {
    why = (S_ISDIR(at.st_mode) ? "a folder stands at " : "something other than a file stands at ") +
          path;
    return false;
  }
  remove_left_temp_files(path);
  const std::string temp = temp_file_of(path);
  // O_EXCL makes a new file or fails: it opens no link, pipe or file that
  // was there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return fail(why, "cannot make " + temp);
  const bool written = write_all(fd, bytes);
  const int write_error = errno;
  if (::close(fd) != 0 || !written) {
    if (!written) errno = write_error;
    fail(why, "cannot write " + temp);
    ::unlink(temp.c_str());
    return false;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    fail(why, "cannot put the page at " + path);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

std::string file_url(std::string_view path) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out = "file://";
  for (const char c : path) {
    const auto b = static_cast<unsigned char>(c);
    const bool kept = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                      b == '-' || b == '.' || b == '_' || b == '~' || b == '/';
    if (kept) {
      out += c;
    } else {
      out += '%';
      out += hex[b >> 4];
      out += hex[b & 15];
    }
  }
  return out;
}

}  // namespace sdl
