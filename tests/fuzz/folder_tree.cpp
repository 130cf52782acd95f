/*
 * Turns a folder into a map from relative path to entry, then answers questions about that map
 * from its path strings alone. Only snapshot and read_all touch the disk. The other functions take
 * a finished Tree, so they work the same on one built by hand as on a snapshot.
 */
#include "tests/fuzz/folder_tree.h"

#include <fstream>

namespace fuzz {

namespace fs = std::filesystem;

std::string read_all(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string out(fs::file_size(file), '\0');
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<std::size_t>(in.gcount()));
  return out;
}

Tree snapshot(const fs::path& folder) {
  Tree tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    Entry entry;
    // symlink_status does not follow a link, and links are tested first: in the last branch
    // file_size would follow one to its target, and throw if that is missing.
    const fs::file_status s = e.symlink_status();
    if (fs::is_symlink(s)) {
      entry.kind = Entry::link;
      entry.bytes = fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(s)) {
      entry.kind = Entry::folder;
    } else {
      entry.size = e.file_size();
      entry.mode = static_cast<unsigned>(s.permissions() & fs::perms::all);
      if (entry.size <= tree_bytes_limit) entry.bytes = read_all(e.path());
    }
    tree[e.path().lexically_relative(folder).string()] = entry;
  }
  return tree;
}

std::vector<std::string> subtree(const Tree& tree, const std::string& path) {
  std::vector<std::string> out;
  // The added slash keeps siblings out: "a" takes "a" and "a/b" but not "ab".
  for (const auto& [name, entry] : tree)
    if (name == path || name.starts_with(path + "/")) out.push_back(name);
  return out;
}

bool has_children(const Tree& tree, const std::string& path) {
  return subtree(tree, path).size() > 1;
}

Tree part(const Tree& tree, const std::string& folder) {
  Tree out;
  for (const auto& [name, entry] : tree)
    if (name.starts_with(folder + "/")) out[name] = entry;
  return out;
}

std::vector<std::string> temp_names(const Tree& tree) {
  std::vector<std::string> out;
  for (const auto& [name, entry] : tree)
    if (name.find(".tmp-") != std::string::npos) out.push_back(name);
  return out;
}

}  // namespace fuzz
