// The desktop's settings file on real files in a fresh folder: what loads as
// missing or unusable, that saves replace the file whole or not at all, and
// that bytes set aside are kept.
#include "platform/sdl/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "runtime/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using Status = rt::SettingsBytes::Status;

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "ft-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(templ.data()), nullptr);
    folder_ = templ;
    path_ = (folder_ / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(folder_); }

  void put(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  std::set<std::string> names() {
    std::set<std::string> out;
    for (const fs::directory_entry& e : fs::directory_iterator(folder_))
      out.insert(e.path().filename().string());
    return out;
  }

  fs::path folder_;
  std::string path_;
};

TEST_F(SettingsFile, NoFileOrNoPathLoadsAsMissing) {
  EXPECT_EQ(sdl::FileSettings(path_).load().status, Status::missing);
  EXPECT_EQ(sdl::FileSettings((folder_ / "absent" / "settings.ini").string()).load().status,
            Status::missing);

  sdl::FileSettings none("");
  EXPECT_EQ(none.load().status, Status::missing);
  EXPECT_FALSE(none.save("[version]\nnumber=120\n"));
  EXPECT_FALSE(none.set_aside());
  EXPECT_TRUE(names().empty());
}

TEST_F(SettingsFile, SavedBytesLoadBackExactly) {
  sdl::FileSettings file(path_);
  for (const std::string& bytes : {"[version]\r\nnumber=120\r\n; caf\xC3\xA9"s, ""s, "\0\xFF\n"s,
                                   std::string(rt::settings_size_limit, 'x')}) {
    ASSERT_TRUE(file.save(bytes));
    const rt::SettingsBytes loaded = file.load();
    EXPECT_EQ(loaded.status, Status::ok);
    EXPECT_EQ(loaded.bytes, bytes);
  }
  EXPECT_EQ(names(), std::set<std::string>{"settings.ini"});
}

TEST_F(SettingsFile, SaveReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  put(path_, "[version]\nnumber=110\n; a long tail that a rewrite in place would cut\n");
  // A second name for the old file: a new file renamed over settings.ini
  // leaves it whole, a rewrite in place would change it.
  fs::create_hard_link(path_, folder_ / "old");
  ASSERT_TRUE(sdl::FileSettings(path_).save("[version]\nnumber=120\n"));
  EXPECT_EQ(get(path_), "[version]\nnumber=120\n");
  EXPECT_EQ(get(folder_ / "old"),
            "[version]\nnumber=110\n; a long tail that a rewrite in place would cut\n");
  EXPECT_EQ(names(), (std::set<std::string>{"old", "settings.ini"}));
}

TEST_F(SettingsFile, SaveThatCannotFinishLeavesEverythingAsItWas) {
  // No folder to write in.
  EXPECT_FALSE(sdl::FileSettings((folder_ / "absent" / "settings.ini").string()).save("a=1\n"));
  EXPECT_TRUE(names().empty());

  // The name is taken by a folder the new file cannot be renamed over.
  fs::create_directory(path_);
  put(fs::path(path_) / "inside", "kept");
  EXPECT_FALSE(sdl::FileSettings(path_).save("a=1\n"));
  EXPECT_EQ(names(), std::set<std::string>{"settings.ini"});
  EXPECT_EQ(get(fs::path(path_) / "inside"), "kept");
}

TEST_F(SettingsFile, WhatIsNotASmallRegularFileIsUnusable) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"one byte over the limit",
       [&](const std::string& p) { put(p, std::string(rt::settings_size_limit + 1, 'x')); }},
      // Two terabytes, sparse: reading it whole would never finish.
      {"enormous",
       [](const std::string& p) {
         const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0644);
         ASSERT_GE(fd, 0);
         ASSERT_EQ(::ftruncate(fd, std::int64_t{2} << 40), 0);
         ::close(fd);
       }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
      // Opening a pipe for reading waits for a writer unless done with care.
      {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const Case& c : cases) {
    fs::remove_all(path_);
    c.make(path_);
    const rt::SettingsBytes loaded = sdl::FileSettings(path_).load();
    EXPECT_EQ(loaded.status, Status::unusable) << c.name;
    EXPECT_TRUE(loaded.bytes.empty()) << c.name;
  }
}

TEST_F(SettingsFile, SetAsideKeepsTheBytesBesideTheFile) {
  sdl::FileSettings file(path_);
  EXPECT_FALSE(file.set_aside());  // nothing to move

  put(path_, "older\0junk"s);
  ASSERT_TRUE(file.set_aside());
  put(path_, "\x89PNG\0junk"s);
  ASSERT_TRUE(file.set_aside());  // the newest set-aside bytes replace older ones
  EXPECT_EQ(file.load().status, Status::missing);
  EXPECT_EQ(get(path_ + ".unreadable"), "\x89PNG\0junk"s);
  EXPECT_EQ(names(), std::set<std::string>{"settings.ini.unreadable"});
}

TEST_F(SettingsFile, SettingsOnABinaryFileSetItAsideAndWriteAFreshText) {
  put(path_, "\x89PNG\r\n\x1a\n\0\0"s);
  sdl::FileSettings file(path_);
  rt::Settings settings(&file);
  EXPECT_EQ(settings.read_number("version", "number", -1), -1);
  settings.write_number("version", "number", 120);
  EXPECT_EQ(get(path_), "[version]\nnumber=120\n");
  EXPECT_EQ(get(path_ + ".unreadable"), "\x89PNG\r\n\x1a\n\0\0"s);
  EXPECT_EQ(settings.read_number("version", "number", -1), 120);
}

}  // namespace
