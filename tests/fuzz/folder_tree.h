// A folder as plain data, for a fuzzer to say what it should hold and
// compare that with what it does: every entry under it, not following links,
// with a file's bytes and permissions and a link's target.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

struct Entry {
  enum Kind { file, folder, link } kind = file;
  std::string bytes;        // a file's, or a link's target
  std::uintmax_t size = 0;  // a file's
  unsigned mode = 0;        // a file's permission bits
  bool operator==(const Entry&) const = default;
};
// Paths relative to the folder.
using Tree = std::map<std::string, Entry>;

// Files larger than this keep their size only (a sparse giant is not read).
inline constexpr std::uintmax_t tree_bytes_limit = 1 << 17;

Tree snapshot(const std::filesystem::path& folder);
std::string read_all(const std::filesystem::path& file);

// The entry at path and everything under it.
std::vector<std::string> subtree(const Tree& tree, const std::string& path);
bool has_children(const Tree& tree, const std::string& path);
// The entries under one folder of the tree.
Tree part(const Tree& tree, const std::string& folder);
// Entries named as a save's temporary file is: "<name>.tmp-<...>".
std::vector<std::string> temp_names(const Tree& tree);

}  // namespace fuzz
