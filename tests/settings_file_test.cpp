// The desktop's settings file on real files in a fresh folder: what loads as
// missing or unusable, that saves replace the file whole or not at all, go
// through links and keep the file's permissions, that bytes set aside are
// kept a few copies deep, and that what killed saves left is tidied away.
#include "platform/sdl/settings_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/background_saves.h"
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

// The id of a process that has ended: no copy of the app runs under it.
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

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

  // Links that lead nowhere a file can be written stay as they are.
  for (const char* to : {"settings.ini", "absent/settings.ini"}) {
    fs::remove_all(path_);
    fs::create_symlink(to, path_);
    EXPECT_FALSE(sdl::FileSettings(path_).save("a=1\n")) << to;
    ASSERT_TRUE(fs::is_symlink(path_)) << to;
    EXPECT_EQ(fs::read_symlink(path_), to);
    EXPECT_EQ(names(), std::set<std::string>{"settings.ini"});
  }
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

TEST_F(SettingsFile, SetAsideKeepsTheNewestCopiesEachUnderANameOfItsOwn) {
  sdl::FileSettings file(path_);
  EXPECT_FALSE(file.set_aside());  // nothing to move

  // Set aside by an earlier release: the oldest copy. The others only look
  // like copies and are never touched.
  put(path_ + ".unreadable", "from an earlier release");
  const std::set<std::string> lookalikes = {
      "settings.ini.unreadable-", "settings.ini.unreadable-07", "settings.ini.unreadable-2b",
      "settings.ini.unreadablex"};
  for (const std::string& name : lookalikes) put(folder_ / name, "not a copy");

  put(path_, "first\0junk"s);
  ASSERT_TRUE(file.set_aside());
  EXPECT_EQ(file.load().status, Status::missing);
  EXPECT_EQ(get(path_ + ".unreadable"), "from an earlier release");
  EXPECT_EQ(get(path_ + ".unreadable-1"), "first\0junk"s);

  // Numbered on from what is in the folder, by this run or a later one; the
  // three newest are kept.
  for (const std::string& bytes : {"second"s, "third"s, "fourth"s}) {
    put(path_, bytes);
    ASSERT_TRUE(sdl::FileSettings(path_).set_aside());
  }
  std::set<std::string> expected = lookalikes;
  expected.insert(
      {"settings.ini.unreadable-2", "settings.ini.unreadable-3", "settings.ini.unreadable-4"});
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(get(path_ + ".unreadable-2"), "second");
  EXPECT_EQ(get(path_ + ".unreadable-4"), "fourth");
  for (const std::string& name : lookalikes) EXPECT_EQ(get(folder_ / name), "not a copy") << name;

  // An old copy that is a folder with something in it is not emptied.
  fs::create_directory(path_);
  put(fs::path(path_) / "inside", "kept");
  ASSERT_TRUE(file.set_aside());
  for (const std::string& bytes : {"sixth"s, "seventh"s, "eighth"s}) {
    put(path_, bytes);
    ASSERT_TRUE(file.set_aside());
  }
  EXPECT_EQ(get(fs::path(path_ + ".unreadable-5") / "inside"), "kept");
  EXPECT_FALSE(fs::exists(path_ + ".unreadable-4"));
  EXPECT_EQ(get(path_ + ".unreadable-8"), "eighth");
}

TEST_F(SettingsFile, SetAsideMovesALinkItselfAndNotWhereItLeads) {
  fs::create_directory(folder_ / "real");
  put(folder_ / "real" / "target.ini", "\x89PNG\0"s);
  fs::create_symlink("real/target.ini", path_);
  ASSERT_TRUE(sdl::FileSettings(path_).set_aside());
  ASSERT_TRUE(fs::is_symlink(path_ + ".unreadable-1"));
  EXPECT_EQ(fs::read_symlink(path_ + ".unreadable-1"), "real/target.ini");
  EXPECT_EQ(get(folder_ / "real" / "target.ini"), "\x89PNG\0"s);
  EXPECT_FALSE(fs::exists(fs::symlink_status(path_)));
}

TEST_F(SettingsFile, TemporaryFilesLeftByEarlierRunsAreRemovedAndNothingElse) {
  const std::string ended = std::to_string(ended_process());
  const std::string other_ended = std::to_string(ended_process());
  const std::string ours = std::to_string(::getpid());
  fs::create_directory(folder_ / "real");
  fs::create_symlink("real/target.ini", path_);
  const std::set<fs::path> left = {folder_ / ("settings.ini.tmp-" + ended),
                                   folder_ / ("settings.ini.tmp-" + ours),
                                   // Beside where the link leads, which is where saves write.
                                   folder_ / "real" / ("target.ini.tmp-" + ended)};
  const std::set<fs::path> kept = {
      // Another copy of the app saving right now.
      folder_ / ("settings.ini.tmp-" + std::to_string(::getppid())),
      // Not named as a save names its file.
      folder_ / "settings.ini.tmp-", folder_ / ("settings.ini.tmp-0" + ended),
      folder_ / ("settings.ini.tmp-" + ended + "x"), folder_ / ("settings.ini.tmp-+" + ended),
      folder_ / ("other.ini.tmp-" + ended), folder_ / "real" / ("other.ini.tmp-" + ended),
      folder_ / "settings.ini.tmp-99999999999999999999"};
  for (const fs::path& p : left) put(p, "[version]\nnum");
  for (const fs::path& p : kept) put(p, "kept");
  // Only files are removed, never a folder of that name.
  const fs::path folder = folder_ / ("settings.ini.tmp-" + other_ended);
  fs::create_directory(folder);

  sdl::FileSettings file(path_);
  EXPECT_EQ(file.load().status, Status::missing);
  for (const fs::path& p : left) EXPECT_FALSE(fs::exists(p)) << p;
  for (const fs::path& p : kept) EXPECT_EQ(get(p), "kept") << p;
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(SettingsFile, SaveWritesThroughLinksAndKeepsTheFilesPermissions) {
  const fs::perms fresh = fs::perms(0666 & ~current_umask());
  const fs::path real = folder_ / "real";
  struct Case {
    const char* name;
    std::function<void()> make;
    fs::path written;  // where the bytes end up
    fs::perms mode;
  };
  const Case cases[] = {
      {"no file", [] {}, path_, fresh},
      {"a private file",
       [&] {
         put(path_, "old");
         fs::permissions(path_, fs::perms(0600));
       },
       path_, fs::perms(0600)},
      {"a link to a file",
       [&] {
         put(real / "target.ini", "old");
         fs::permissions(real / "target.ini", fs::perms(0640));
         fs::create_symlink("real/target.ini", path_);
       },
       real / "target.ini", fs::perms(0640)},
      // Each relative link from its own folder.
      {"a link to a link",
       [&] {
         put(real / "target.ini", "old");
         fs::permissions(real / "target.ini", fs::perms(0604));
         fs::create_symlink("target.ini", real / "second");
         fs::create_symlink(real / "second", path_);
       },
       real / "target.ini", fs::perms(0604)},
      {"a link to no file yet", [&] { fs::create_symlink("real/new.ini", path_); },
       real / "new.ini", fresh},
  };
  for (const Case& c : cases) {
    fs::remove_all(path_);
    fs::remove_all(real);
    fs::create_directory(real);
    c.make();
    const std::set<std::string> before = names();
    const bool link = fs::is_symlink(path_);
    const fs::path leads_to = link ? fs::read_symlink(path_) : fs::path();

    ASSERT_TRUE(sdl::FileSettings(path_).save("[version]\nnumber=120\n")) << c.name;
    EXPECT_EQ(get(c.written), "[version]\nnumber=120\n") << c.name;
    EXPECT_EQ(fs::status(c.written).permissions() & fs::perms::all, c.mode) << c.name;
    ASSERT_EQ(fs::is_symlink(path_), link) << c.name;
    if (link) {
      EXPECT_EQ(fs::read_symlink(path_), leads_to) << c.name;
    }
    std::set<std::string> after = before;
    after.insert("settings.ini");
    EXPECT_EQ(names(), after) << c.name;  // no temporary file left
    for (const fs::directory_entry& e : fs::directory_iterator(real))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << c.name;
  }
}

TEST_F(SettingsFile, SettingsOnABinaryFileSetItAsideAndWriteAFreshText) {
  put(path_, "\x89PNG\r\n\x1a\n\0\0"s);
  sdl::FileSettings file(path_);
  rt::Settings settings(&file);
  EXPECT_EQ(settings.read_number("version", "number", -1), -1);
  settings.write_number("version", "number", 120);
  EXPECT_EQ(get(path_), "[version]\nnumber=120\n");
  EXPECT_EQ(get(path_ + ".unreadable-1"), "\x89PNG\r\n\x1a\n\0\0"s);
  EXPECT_EQ(settings.read_number("version", "number", -1), 120);
}

// A disk whose saves wait for a go-ahead, as a slow one would, keeping a log
// of what was asked of it.
class SlowDisk : public rt::SettingsStore {
 public:
  rt::SettingsBytes load() override {
    const std::lock_guard lock(m_);
    log_.push_back("load");
    return {stored_.empty() ? Status::missing : Status::ok, stored_};
  }
  bool save(std::string_view bytes) override {
    std::unique_lock lock(m_);
    log_.push_back("save " + std::string(bytes));
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
    stored_ = bytes;
    return true;
  }
  bool set_aside() override {
    const std::lock_guard lock(m_);
    log_.push_back("set aside");
    return true;
  }
  void open() {
    const std::lock_guard lock(m_);
    open_ = true;
    changed_.notify_all();
  }
  void wait_for(std::size_t entries) {
    std::unique_lock lock(m_);
    changed_.wait(lock, [&] { return log_.size() >= entries; });
  }
  std::vector<std::string> log() {
    const std::lock_guard lock(m_);
    return log_;
  }

 private:
  std::mutex m_;
  std::condition_variable changed_;
  std::vector<std::string> log_;
  std::string stored_;
  bool open_ = false;
};

// Saves go on beside the app: one being written is what loads see, a newer
// one replaces one not begun, a set-aside waits its turn, and the app ending
// mid-save waits for the newest text.
TEST(BackgroundSaves, WriteBesideTheAppAndLoseNothingAtTheEnd) {
  SlowDisk disk;
  auto saves = std::make_unique<sdl::BackgroundSaves>(disk);
  EXPECT_TRUE(saves->save("a"));  // returns with the disk still busy
  disk.wait_for(1);
  const rt::SettingsBytes seen = saves->load();
  EXPECT_EQ(seen.status, Status::ok);
  EXPECT_EQ(seen.bytes, "a");
  saves->save("b");
  saves->save("c");
  EXPECT_EQ(saves->load().bytes, "c");
  std::thread set_aside([&] { saves->set_aside(); });
  std::thread end([&] {
    set_aside.join();
    saves.reset();
  });
  disk.open();
  end.join();
  EXPECT_EQ(disk.log(), (std::vector<std::string>{"save a", "save c", "set aside"}));
}

// On real files: the app ending the moment after a save still leaves the
// whole new text on disk and no temporary file beside it.
TEST_F(SettingsFile, ASaveHandedOverJustBeforeTheEndIsOnDisk) {
  sdl::FileSettings file(path_);
  put(path_, "[version]\nnumber=1\n");
  {
    sdl::BackgroundSaves saves(file);
    saves.save("[version]\nnumber=120\n");
  }
  EXPECT_EQ(get(path_), "[version]\nnumber=120\n");
  EXPECT_EQ(names(), (std::set<std::string>{"settings.ini"}));
}

}  // namespace
