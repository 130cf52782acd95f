// What the settings file keeps beside itself: the temporary file a save
// writes first, the copies of unreadable files set aside, and where a link in
// the file's place leads.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace sdl {

// How many copies of unreadable settings files are kept.
inline constexpr std::size_t aside_copies_kept = 3;

// The folder part of a path: "." when it has none.
std::string folder_of(const std::string& path);

// The file a save to path replaces: path itself, or where the links standing
// at path lead, each relative one read from its own folder. That file need
// not exist yet. Nothing when the links go round in a loop or cannot be read.
std::optional<std::string> link_end(const std::string& path);

// The file a save of path writes before renaming it onto path, named for
// this process so that two running copies never share one.
std::string temp_file_of(const std::string& path);

// Removes the files named as temp_file_of names them beside path that saves
// killed halfway left behind: regular files only, of a process that has ended
// (or of this one, which saves nothing while this runs).
void remove_left_temp_files(const std::string& path);

// Moves what stands at path (a link itself, not what it leads to) to
// "<path>.unreadable-<n>", n one past the newest copy's, then removes the
// copies older than the newest aside_copies_kept. "<path>.unreadable", from
// releases that kept one copy, is the oldest. A folder with something in it
// is never emptied, so it may outlast the count.
bool move_aside(const std::string& path);

}  // namespace sdl
