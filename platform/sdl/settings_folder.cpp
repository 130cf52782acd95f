#include "platform/sdl/settings_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace sdl {
namespace {

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string join(const std::string& folder, std::string_view name) {
  std::string out = folder;
  if (out.back() != '/') out += '/';
  return out.append(name);
}

// The names in a folder, or none when it cannot be read.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> out;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return out;
  while (const dirent* entry = ::readdir(dir)) out.emplace_back(entry->d_name);
  ::closedir(dir);
  return out;
}

// The number text spells as std::to_string writes it (no sign, no leading
// zero), from 1 to max; nothing for any other text.
std::optional<std::uint64_t> whole_number(std::string_view text, std::uint64_t max) {
  if (text.empty() || text.front() == '0') return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (n > (max - digit) / 10) return std::nullopt;
    n = n * 10 + digit;
  }
  return n;
}

bool process_is_running(pid_t pid) {
  // EPERM: running, as another user.
  return ::kill(pid, 0) == 0 || errno == EPERM;
}

struct Copy {
  std::uint64_t number;  // 0 for the one copy older releases kept
  std::string path;
};

// The copies set aside from path, oldest first.
std::vector<Copy> copies_of(const std::string& path) {
  const std::string stem = name_of(path) + ".unreadable";
  const std::string folder = folder_of(path);
  std::vector<Copy> out;
  for (const std::string& name : names_in(folder)) {
    if (!name.starts_with(stem)) continue;
    const std::string_view tail = std::string_view(name).substr(stem.size());
    if (tail.empty()) {
      out.push_back({0, join(folder, name)});
    } else if (tail.front() == '-') {
      if (const auto n = whole_number(tail.substr(1), UINT64_MAX))
        out.push_back({*n, join(folder, name)});
    }
  }
  std::sort(out.begin(), out.end(),
            [](const Copy& a, const Copy& b) { return a.number < b.number; });
  return out;
}

}  // namespace

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> link_end(const std::string& path) {
  std::string at = path;
  // As many links as the system itself follows before it calls it a loop.
  for (int links = 0; links <= 40; ++links) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return at;  // a new file, or a link leading to none yet
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return at;
    std::string to(256, '\0');
    ssize_t n = 0;
    while ((n = ::readlink(at.c_str(), to.data(), to.size())) == static_cast<ssize_t>(to.size()))
      to.resize(to.size() * 2);
    if (n <= 0) return std::nullopt;
    to.resize(static_cast<std::size_t>(n));
    at = to.front() == '/' ? to : join(folder_of(at), to);
  }
  return std::nullopt;
}

std::string temp_file_of(const std::string& path) {
  return path + ".tmp-" + std::to_string(::getpid());
}

void remove_left_temp_files(const std::string& path) {
  const std::string stem = name_of(path) + ".tmp-";
  const std::string folder = folder_of(path);
  for (const std::string& name : names_in(folder)) {
    if (!name.starts_with(stem)) continue;
    const auto pid = whole_number(std::string_view(name).substr(stem.size()), INT_MAX);
    if (!pid) continue;
    const auto id = static_cast<pid_t>(*pid);
    if (id != ::getpid() && process_is_running(id)) continue;  // that copy may be saving now
    const std::string file = join(folder, name);
    struct stat info {};
    if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(file.c_str());
  }
}

bool move_aside(const std::string& path) {
  std::vector<Copy> copies = copies_of(path);
  const std::uint64_t newest = copies.empty() ? 0 : copies.back().number;
  if (newest == UINT64_MAX) return false;  // no number left to give it
  const std::string aside = path + ".unreadable-" + std::to_string(newest + 1);
  if (std::rename(path.c_str(), aside.c_str()) != 0) return false;
  copies.push_back({newest + 1, aside});
  for (std::size_t i = 0; i + aside_copies_kept < copies.size(); ++i) {
    const char* old = copies[i].path.c_str();
    // rmdir takes only an empty folder.
    if (::unlink(old) != 0) ::rmdir(old);
  }
  return true;
}

}  // namespace sdl
