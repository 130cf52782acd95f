// The desktop's pages on real files in a fresh folder: what stands in the
// page's place (a file, a link, a pipe, a folder) and a folder that cannot
// be written, one case a row; and the page's file:// address, which must
// lead back to the very path whatever the folders are called.
#include "platform/sdl/page_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string page = "<!doctype html>\n<html><p>The privacy policy.</p></html>\n";

std::string get(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void put(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::string> names(const fs::path& folder) {
  std::set<std::string> out;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    out.insert(e.path().filename().string());
  return out;
}

// The path a file:// address names, its percent-escapes undone; empty when
// it is no such address.
std::string path_of_url(const std::string& url) {
  if (url.rfind("file://", 0) != 0) return {};
  std::string out;
  for (std::size_t i = 7; i < url.size(); ++i) {
    if (url[i] != '%') {
      out += url[i];
      continue;
    }
    if (i + 2 >= url.size()) return {};
    out += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
    i += 2;
  }
  return out;
}

struct Outcome {
  bool written = false;
  std::string why;
  bool hung = false;  // still writing when the watchdog went off
};

// write_page in a child process under a watchdog: a write that blocks (a
// pipe opened for writing waits for a reader) fails the case, not the suite.
// `unprivileged`: root's child writes as nobody, since root writes past
// permission bits.
Outcome write_watched(const std::string& path, bool unprivileged) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {false, "no pipe", false};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::alarm(60);
    constexpr uid_t nobody = 65534;
    if (unprivileged && ::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
      ::_exit(1);
    std::string why;
    const std::string said = (sdl::write_page(path, page, why) ? "1" : "0") + why;
    [[maybe_unused]] const ssize_t n = ::write(pipe_fds[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string said;
  char buf[256];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  Outcome out;
  out.hung = WIFSIGNALED(status);
  out.written = said.rfind('1', 0) == 0;
  if (!said.empty()) out.why = said.substr(1);
  return out;
}

struct Case {
  const char* what;
  // What stands in the folder before the write; a reason to skip the case
  // when it cannot be set up as meant, else empty.
  std::function<std::string(const fs::path& folder, const fs::path& outside)> make;
  bool written;
  // What the folder holds after the write, and a check of anything more.
  std::set<std::string> after;
  std::function<void(const fs::path& folder, const fs::path& outside)> check;
  bool unprivileged = false;  // written by a user without root's powers
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class WritingThePage : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "ft-page-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    root_ = templ;
    folder_ = root_ / "flavour-tree";
    outside_ = root_ / "outside";
    fs::create_directory(folder_);
    fs::create_directory(outside_);
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(root_);
  }
  fs::path root_, folder_, outside_;
};

TEST_P(WritingThePage, ReplacesWhatStandsThereOrFailsLeavingItBe) {
  const Case& c = GetParam();
  if (const std::string skip = c.make(folder_, outside_); !skip.empty()) GTEST_SKIP() << skip;
  const Outcome o = write_watched((folder_ / "privacy.html").string(), c.unprivileged);
  ASSERT_FALSE(o.hung) << "the write never returned";
  EXPECT_EQ(o.written, c.written) << o.why;
  if (!c.written) {
    EXPECT_FALSE(o.why.empty()) << "a failure says why";
  }
  fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(names(folder_), c.after) << "and no temporary file is left";
  if (c.written) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder_ / "privacy.html")));
    EXPECT_EQ(get(folder_ / "privacy.html"), page);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(folder_ / "privacy.html").permissions(),
              static_cast<fs::perms>(0644 & ~mask))
        << "readable by the browser";
  }
  if (c.check) c.check(folder_, outside_);
}

const std::set<std::string> just_the_page = {"privacy.html"};

INSTANTIATE_TEST_SUITE_P(
    Cases, WritingThePage,
    testing::Values(
        Case{"nothing there yet", [](const fs::path&, const fs::path&) { return std::string(); },
             true, just_the_page, nullptr},
        // Renamed over, not rewritten in place: a second name for the old
        // page keeps the old bytes.
        Case{"an old page",
             [](const fs::path& f, const fs::path&) {
               put(f / "privacy.html", "an older release's page, longer than the new one is");
               fs::create_hard_link(f / "privacy.html", f / "old");
               return std::string();
             },
             true,
             {"old", "privacy.html"},
             [](const fs::path& f, const fs::path&) {
               EXPECT_EQ(get(f / "old"), "an older release's page, longer than the new one is");
             }},
        Case{"a link to a file outside the folder",
             [](const fs::path& f, const fs::path& out) {
               put(out / "notes.txt", "the user's own notes");
               fs::create_symlink(out / "notes.txt", f / "privacy.html");
               return std::string();
             },
             true, just_the_page,
             [](const fs::path&, const fs::path& out) {
               EXPECT_EQ(get(out / "notes.txt"), "the user's own notes");
               EXPECT_EQ(names(out), std::set<std::string>{"notes.txt"});
             }},
        Case{"a link to nowhere yet",
             [](const fs::path& f, const fs::path& out) {
               fs::create_symlink(out / "made-by-the-link", f / "privacy.html");
               return std::string();
             },
             true, just_the_page,
             [](const fs::path&, const fs::path& out) {
               EXPECT_TRUE(names(out).empty()) << "nothing is made where the link led";
             }},
        Case{"a pipe with no reader",
             [](const fs::path& f, const fs::path&) {
               return ::mkfifo((f / "privacy.html").c_str(), 0644) == 0 ? std::string()
                                                                        : "no pipe can be made";
             },
             false, just_the_page,
             [](const fs::path& f, const fs::path&) {
               EXPECT_TRUE(fs::is_fifo(fs::symlink_status(f / "privacy.html")));
             }},
        Case{"a folder",
             [](const fs::path& f, const fs::path&) {
               fs::create_directory(f / "privacy.html");
               put(f / "privacy.html" / "inside", "kept");
               return std::string();
             },
             false, just_the_page,
             [](const fs::path& f, const fs::path&) {
               EXPECT_EQ(get(f / "privacy.html" / "inside"), "kept");
             }},
        // Root writes past permission bits (CAP_DAC_OVERRIDE), so root's
        // child writes as nobody, who may pass through the folders above.
        Case{"a folder that cannot be written in",
             [](const fs::path& f, const fs::path&) {
               using fs::perms;
               const perms read_and_pass = perms::owner_read | perms::owner_exec |
                                           perms::group_read | perms::group_exec |
                                           perms::others_read | perms::others_exec;
               fs::permissions(f.parent_path(), read_and_pass | perms::owner_write);
               fs::permissions(f, read_and_pass);
               return std::string();
             },
             false,
             {},
             nullptr,
             true}),
    [](const testing::TestParamInfo<Case>& row) {
      std::string name;
      for (const char* c = row.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Characters that mean something in an address are escaped, so the address
// leads back to the very path; the unreserved ones and '/' stand as they are.
TEST(PageAddress, LeadsBackToThePathWhateverItHolds) {
  struct Row {
    const char* path;
    const char* url;
  };
  const Row rows[] = {
      {"/home/ann/.local/share/flavour-tree/privacy.html",
       "file:///home/ann/.local/share/flavour-tree/privacy.html"},
      {"/tmp/Ann~B_c-d.e/privacy.html", "file:///tmp/Ann~B_c-d.e/privacy.html"},
      {"/tmp/a #b?c%d e/privacy.html", "file:///tmp/a%20%23b%3Fc%25d%20e/privacy.html"},
      {"/home/zoë/privacy.html", "file:///home/zo%C3%AB/privacy.html"},
      {"/tmp/!$&'()*+,;=:@[]\"<>\\^`{|}/p",
       "file:///tmp/%21%24%26%27%28%29%2A%2B%2C%3B%3D%3A%40"
       "%5B%5D%22%3C%3E%5C%5E%60%7B%7C%7D/p"},
      {"/tmp/\x01\x7f\xff", "file:///tmp/%01%7F%FF"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(sdl::file_url(r.path), r.url);
    EXPECT_EQ(path_of_url(sdl::file_url(r.path)), r.path);
  }
}

// A folder named with what an address reserves: the page written there is
// found at the path its address names.
TEST(PageAddress, FindsThePageInAFolderNamedWithReservedCharacters) {
  std::string templ = (fs::temp_directory_path() / "ft-page-XXXXXX").string();
  ASSERT_NE(::mkdtemp(templ.data()), nullptr);
  const fs::path root = templ, folder = root / "a #b?c%d e" / "flavour-tree";
  fs::create_directories(folder);
  const std::string path = (folder / "privacy.html").string();
  std::string why;
  EXPECT_TRUE(sdl::write_page(path, page, why)) << why;
  const std::string named = path_of_url(sdl::file_url(path));
  EXPECT_EQ(named, path);
  EXPECT_EQ(get(named), page);
  fs::remove_all(root);
}

}  // namespace
