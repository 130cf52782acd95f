// Fuzzes the desktop's settings file (platform/sdl/settings_file.h) on real
// files, in a folder of its own. Each input is a run of operations: the
// fuzzer puts bytes, a file over the size limit, a folder, links (to a file,
// a chain, nowhere, a folder, round in a loop), permissions, files left by
// killed saves and copies set aside by earlier runs in settings.ini's place or
// beside it; the app's side loads, saves and sets aside, and starts again.
// After each, the whole folder must be exactly as the rules say: a load gives
// what the file holds, never more than the limit; a save that can succeed does
// and loads back, writing through links and keeping permissions, and one that
// cannot changes nothing; no temporary file outlives a save; the first use
// clears only the leftovers of ended runs; set aside keeps the newest copies
// and removes the oldest. A fence of look-alike files beside the settings
// folder never changes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/sdl/settings_file.h"
#include "runtime/settings.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/folder_tree.h"

namespace {

namespace fs = std::filesystem;
using fuzz::Entry;
using fuzz::has_children;
using fuzz::part;
using fuzz::read_all;
using fuzz::snapshot;
using fuzz::subtree;
using fuzz::temp_names;
using fuzz::Tree;
using Status = rt::SettingsBytes::Status;
constexpr std::size_t limit = rt::settings_size_limit;
constexpr std::size_t copies_kept = 3;

struct World {
  fs::path base;  // the fuzzer's folder
  std::string settings;
  pid_t ended = 0;  // a process that has ended
  unsigned fresh_mode = 0;
  Tree fence;
};
World world;

// --- What the rules say ------------------------------------------------------

std::optional<std::uint64_t> decimal(std::string_view s, std::uint64_t max) {
  if (s.empty() || s[0] == '0') return std::nullopt;
  std::uint64_t n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    if (n > (max - static_cast<std::uint64_t>(c - '0')) / 10) return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// The leftovers a first use removes: files a save of a process no longer
// running (or of this one) left beside settings.ini.
void tidy(Tree& tree) {
  const std::string stem = "app/settings.ini.tmp-";
  for (auto it = tree.begin(); it != tree.end();) {
    const std::optional<std::uint64_t> pid =
        it->first.starts_with(stem)
            ? decimal(std::string_view(it->first).substr(stem.size()), INT_MAX)
            : std::nullopt;
    const bool gone = pid && (static_cast<pid_t>(*pid) == ::getpid() ||
                              (::kill(static_cast<pid_t>(*pid), 0) != 0 && errno == ESRCH));
    it = gone && it->second.kind == Entry::file ? tree.erase(it) : std::next(it);
  }
}

// Where a save to settings.ini writes (relative, normalised), or nothing
// when its links go round or lead through what is not a folder.
std::optional<std::string> save_target(const Tree& tree) {
  fs::path at = "app/settings.ini";
  for (int links = 0; links <= 40; ++links) {
    const auto it = tree.find(at.string());
    if (it == tree.end() || it->second.kind != Entry::link) return at.string();
    const fs::path to = it->second.bytes;
    at = to.is_absolute() ? to.lexically_normal().lexically_relative(world.base)
                          : (at.parent_path() / to).lexically_normal();
  }
  return std::nullopt;
}

// The copies set aside from settings.ini, oldest first.
std::vector<std::pair<std::uint64_t, std::string>> copies(const Tree& tree) {
  std::vector<std::pair<std::uint64_t, std::string>> out;
  const std::string stem = "app/settings.ini.unreadable";
  for (const auto& [name, entry] : tree) {
    if (!name.starts_with(stem) || name.find('/', stem.size()) != std::string::npos) continue;
    const std::string_view tail = std::string_view(name).substr(stem.size());
    if (tail.empty()) {
      out.push_back({0, name});
    } else if (tail[0] == '-') {
      if (const auto n = decimal(tail.substr(1), UINT64_MAX)) out.push_back({*n, name});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// --- Operations ----------------------------------------------------------------

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string bytes(std::size_t n) {
    n = std::min(n, size_ - at_);
    std::string out(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_, at_ = 0;
};

void clear_place() {
  std::error_code ignored;
  fs::remove_all(world.settings, ignored);
}

void make_big(std::uint8_t how) {
  const std::int64_t sizes[] = {static_cast<std::int64_t>(limit),
                                static_cast<std::int64_t>(limit) + 1, std::int64_t{1} << 40};
  const int fd = ::open(world.settings.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (::ftruncate(fd, sizes[how % 3]) != 0) std::perror("ftruncate");
  ::close(fd);
}

void make_link(std::uint8_t which) {
  const std::string to[] = {"../other/target.ini", (world.base / "other" / "target.ini").string(),
                            "../other/chain",      "../other/nowhere/target.ini",
                            "../other/absent.ini", "../other/dir",
                            "settings.ini",        "../other/loop"};
  clear_place();
  fs::create_symlink(to[which % 8], world.settings);
}

void leave_temp(std::uint8_t which) {
  const std::string ended = std::to_string(world.ended);
  const std::string tails[] = {ended,
                               std::to_string(::getpid()),
                               std::to_string(::getppid()),  // running: kept
                               "0" + ended,
                               ended + "x",
                               "",
                               "99999999999"};
  const fs::path p = world.settings + ".tmp-" + tails[which % 7];
  std::error_code ignored;
  if (which & 0x80)
    fs::create_directory(p, ignored);
  else
    std::ofstream(p, std::ios::binary) << "[version]\nnum";
}

void leave_copy(std::uint8_t which, std::uint8_t number) {
  const std::string tails[] = {"", "-" + std::to_string(number + 1), "-0" + std::to_string(number),
                               "-" + std::to_string(number) + "b"};
  std::ofstream(world.settings + ".unreadable" + tails[which % 4], std::ios::binary)
      << "copy " << int{number};
}

std::string saved_bytes(Input& in) {
  const std::uint8_t n = in.byte();
  if (n != 255) return in.bytes(n);
  const std::size_t sizes[] = {limit - 1, limit, limit + 1};
  return std::string(sizes[in.byte() % 3], 'x');
}

void check_load(sdl::FileSettings& file, const Tree& tree) {
  const rt::SettingsBytes got = file.load();
  CHECK(got.bytes.size() <= limit);
  std::error_code error;
  const fs::file_status s = fs::status(world.settings, error);
  if (!error && fs::is_regular_file(s)) {
    const std::uintmax_t size = fs::file_size(world.settings);
    if (size > limit) {
      CHECK(got.status == Status::unusable && got.bytes.empty());
    } else {
      CHECK(got.status == Status::ok);
      CHECK(got.bytes == read_all(world.settings));
    }
  } else if (fs::exists(s) || error.value() == ELOOP) {
    CHECK(got.status == Status::unusable && got.bytes.empty());
  } else {
    CHECK(got.status == Status::missing && got.bytes.empty());
  }
  CHECK(snapshot(world.base) == tree);
}

void check_save(sdl::FileSettings& file, Tree tree, const std::string& bytes) {
  const std::optional<std::string> target = save_target(tree);
  const auto it = target ? tree.find(*target) : tree.end();
  const std::string parent = target ? fs::path(*target).parent_path().string() : "";
  const bool can = target && (it == tree.end() || it->second.kind == Entry::file) &&
                   tree.contains(parent) && tree.at(parent).kind == Entry::folder;
  // A save first clears its own temporary file's name, which an earlier run
  // with this process id may have left; a folder there it cannot use.
  bool blocked = false;
  if (target) {
    const std::string own = *target + ".tmp-" + std::to_string(::getpid());
    blocked = tree.contains(own) && tree.at(own).kind == Entry::folder;
    if (tree.contains(own) && !blocked) tree.erase(own);
  }
  const bool saved = file.save(bytes);
  CHECK(saved == (can && !blocked));
  if (saved) {
    const unsigned mode = it == tree.end() ? world.fresh_mode : it->second.mode;
    tree[*target] = {Entry::file, bytes, bytes.size(), mode};
  }
  CHECK(snapshot(world.base) == tree);
  if (saved) {
    const rt::SettingsBytes got = file.load();
    if (bytes.size() <= limit)
      CHECK(got.status == Status::ok && got.bytes == bytes);
    else
      CHECK(got.status == Status::unusable);
  }
}

void check_set_aside(sdl::FileSettings& file, Tree tree) {
  const std::string place = "app/settings.ini";
  const bool there = tree.contains(place);
  std::vector<std::pair<std::uint64_t, std::string>> kept = copies(tree);
  const bool moved = file.set_aside();
  CHECK(moved == there);
  if (moved) {
    const std::uint64_t n = kept.empty() ? 1 : kept.back().first + 1;
    const std::string aside = place + ".unreadable-" + std::to_string(n);
    for (const std::string& from : subtree(tree, place)) {
      tree[aside + from.substr(place.size())] = tree.at(from);
      tree.erase(from);
    }
    kept.push_back({n, aside});
    for (std::size_t i = 0; i + copies_kept < kept.size(); ++i)
      if (!has_children(tree, kept[i].second)) tree.erase(kept[i].second);
  }
  const Tree now = snapshot(world.base);
  CHECK(now == tree);
  if (moved) {
    std::size_t plain = 0;
    for (const auto& copy : copies(now)) plain += has_children(now, copy.second) ? 0 : 1;
    CHECK(plain <= copies_kept);
  }
}

// The app's own way: a number written, then read. It can be kept unless the
// link leads into no folder, or a folder takes this process's temporary
// file's name; no temporary file is left, and the fence stays.
void check_app_write(sdl::FileSettings& file, const Tree& tree) {
  const std::string own = ".tmp-" + std::to_string(::getpid());
  const std::optional<std::string> target = save_target(tree);
  const auto folder_at = [&](const std::string& p) {
    return tree.contains(p) && tree.at(p).kind == Entry::folder;
  };
  const bool may_fail = (target && !folder_at(fs::path(*target).parent_path().string())) ||
                        folder_at("app/settings.ini" + own);
  rt::Settings settings(&file);
  settings.write_number("version", "number", 120);
  CHECK(settings.read_number("version", "number", -1) == 120 || may_fail);

  const Tree now = snapshot(world.base);
  CHECK(part(now, "fence") == world.fence);
  // Only this process's own name may go.
  const std::vector<std::string> before = temp_names(tree), after = temp_names(now);
  CHECK(std::includes(before.begin(), before.end(), after.begin(), after.end()));
  for (const std::string& name : before)
    CHECK(std::binary_search(after.begin(), after.end(), name) || name.ends_with(own));
}

void reset() {
  for (const char* folder : {"app", "other"}) fs::remove_all(world.base / folder);
  fs::create_directories(world.base / "app");
  fs::create_directories(world.base / "other" / "dir");
  fs::create_symlink("target.ini", world.base / "other" / "chain");
  fs::create_symlink("../app/settings.ini", world.base / "other" / "loop");
}

// The temporary folder goes when the fuzzer ends normally.
void remove_base() {
  std::error_code ignored;
  fs::remove_all(world.base, ignored);
}

// A failed check aborts, which skips remove_base: the next start removes
// the folders of fuzzers no longer running, named "<stem><pid>-XXXXXX".
void remove_crashed_runs(const fs::path& tmp, std::string_view stem) {
  std::error_code ignored;
  for (const fs::directory_entry& e : fs::directory_iterator(tmp, ignored)) {
    const std::string name = e.path().filename().string();
    if (!name.starts_with(stem)) continue;
    const std::size_t dash = name.find('-', stem.size());
    const auto pid =
        decimal(std::string_view(name).substr(stem.size(), dash - stem.size()), INT_MAX);
    if (pid && dash != std::string::npos && ::kill(static_cast<pid_t>(*pid), 0) != 0 &&
        errno == ESRCH)
      fs::remove_all(e.path(), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // In memory where there is a /dev/shm: saves sync every file.
  const fs::path tmp = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
  constexpr std::string_view stem = "ft-settings-fuzz-";
  remove_crashed_runs(tmp, stem);
  std::string templ = (tmp / (std::string(stem) + std::to_string(::getpid()) + "-XXXXXX")).string();
  CHECK(::mkdtemp(templ.data()) != nullptr);
  world.base = templ;
  world.settings = (world.base / "app" / "settings.ini").string();
  std::atexit(remove_base);

  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  world.ended = child;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  world.fresh_mode = 0666 & ~mask;

  // Look-alikes of everything the file layer writes or removes, beside the
  // settings folder.
  const fs::path fence = world.base / "fence";
  fs::create_directory(fence);
  const std::vector<std::string> names = {"settings.ini", "settings.ini.unreadable",
                                          "settings.ini.unreadable-1",
                                          "settings.ini.tmp-" + std::to_string(world.ended),
                                          "settings.ini.tmp-" + std::to_string(::getpid())};
  for (const std::string& name : names) std::ofstream(fence / name) << "fence";
  reset();
  world.fence = part(snapshot(world.base), "fence");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  reset();
  Input in(data, size);
  std::optional<sdl::FileSettings> file;
  file.emplace(world.settings);
  bool fresh = true;  // the run has not used its file yet
  // One letter per operation, so that seeds can be read; any other byte
  // picks one too.
  constexpr std::string_view letters = "whdlmtuxnrsap";
  for (int ops = 0; ops < 64 && !in.empty(); ++ops) {
    const std::uint8_t op = in.byte();
    const std::size_t letter = letters.find(static_cast<char>(op));
    // The folder as the app's side finds it: what the first use clears gone.
    const auto before = [&] {
      Tree tree = snapshot(world.base);
      if (fresh) tidy(tree);
      fresh = false;
      return tree;
    };
    switch (letters[letter != std::string_view::npos ? letter : op % letters.size()]) {
      case 'w':  // bytes straight into the file, or where its link leads
        std::ofstream(world.settings, std::ios::binary) << in.bytes(in.byte());
        break;
      case 'h':
        make_big(in.byte());
        break;
      case 'd':
        clear_place();
        fs::create_directory(world.settings);
        if (in.byte() & 1) std::ofstream(world.settings + "/inside") << "inside";
        break;
      case 'l':
        make_link(in.byte());
        break;
      case 'm': {
        const mode_t modes[] = {0600, 0640, 0644, 0444, 0604, 0660};
        const std::uint8_t which = in.byte();
        std::error_code loop;  // through a link that goes round
        if (fs::is_regular_file(world.settings, loop))
          ::chmod(world.settings.c_str(), modes[which % 6]);
        break;
      }
      case 't':
        leave_temp(in.byte());
        break;
      case 'u': {
        const std::uint8_t which = in.byte();
        leave_copy(which, in.byte());
        break;
      }
      case 'x':
        clear_place();
        break;
      case 'n':  // the app starts again
        file.emplace(world.settings);
        fresh = true;
        break;
      case 'r':
        check_load(*file, before());
        break;
      case 's': {
        const std::string bytes = saved_bytes(in);
        check_save(*file, before(), bytes);
        break;
      }
      case 'a':
        check_set_aside(*file, before());
        break;
      default:  // p
        check_app_write(*file, before());
        break;
    }
  }
  return 0;
}
