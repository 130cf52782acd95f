/*
 * Turns a flat list of screen nodes into numbered objects linked as parents and children, and
 * reports which numbers came and went. follow() copies each description and calls rekey() only
 * when the node count, a role, a label or a parent differs; rekey() rebuilds objects_, by_id_ and
 * ids_ together. Lookups rely on node i sitting at objects_[i + 2]. A pointer from find() holds
 * only until the next rebuild.
 */
#include "platform/sdl/atspi_tree.h"

#include <charconv>
#include <string_view>
#include <system_error>

namespace sdl::atspi {

namespace {

const std::string prefix = std::string(objects_path) + "/";

bool same_shape(const std::vector<rt::SemanticNode>& a, const std::vector<rt::SemanticNode>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].role != b[i].role || a[i].label != b[i].label || a[i].parent != b[i].parent)
      return false;
  return true;
}

}  // namespace

std::string path_of(std::uint64_t id) {
  std::string p(prefix);
  return id == root_id ? p + "root" : p + std::to_string(id);
}

std::uint64_t id_of_path(const char* path) {
  if (!path) return no_id;
  std::string_view p(path);
  if (p.substr(0, prefix.size()) != prefix) return no_id;
  p.remove_prefix(prefix.size());
  if (p == "root") return root_id;
  std::uint64_t id = 0;
  const auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), id);
  // "05" and "0" are refused, so object 5 has one path only. An empty rest fails from_chars before
  // p[0] is read.
  if (ec != std::errc{} || end != p.data() + p.size() || id == root_id || p[0] == '0') return no_id;
  return id;
}

Tree::Tree() {
  // With no nodes this still makes the application and the frame, so both can be found before the
  // first follow().
  std::vector<Change> none;
  rekey(none);
}

void Tree::follow(const rt::Semantics& s, std::vector<Change>& changes) {
  title_ = s.title;
  const bool reshaped = !same_shape(nodes_, s.nodes);
  // Copied even when the shape is unchanged, since other fields may differ; the indexes in
  // objects_ still fit.
  nodes_ = s.nodes;
  if (reshaped) rekey(changes);
}

const Object* Tree::find(std::uint64_t id) const {
  const auto it = by_id_.find(id);
  return it == by_id_.end() ? nullptr : &objects_[it->second];
}

const rt::SemanticNode* Tree::node_of(const Object& o) const {
  return o.node >= 0 ? &nodes_[static_cast<std::size_t>(o.node)] : nullptr;
}

std::uint64_t Tree::id_of_node(int node) const {
  if (node < 0 || static_cast<std::size_t>(node) >= nodes_.size()) return no_id;
  return objects_[static_cast<std::size_t>(node) + 2].id;
}

// Each node is known by its role, its label and its parent's key; the second
// of two alike is told apart by its count, as the web page's mirror does.
void Tree::rekey(std::vector<Change>& changes) {
  std::vector<Object> old = std::move(objects_);
  objects_.assign(2 + nodes_.size(), Object{});
  std::unordered_map<std::uint64_t, std::size_t> old_by_id;
  old_by_id.swap(by_id_);
  std::unordered_map<std::string, std::uint64_t> ids;
  std::unordered_map<std::string, int> seen;
  std::vector<std::string> keys(nodes_.size());

  objects_[0] = {root_id, -1, no_id, {frame_id}, -1};
  objects_[1] = {frame_id, -1, root_id, {}, 0};
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const rt::SemanticNode& n = nodes_[i];
    // A parent counts only if listed earlier, because its key and object must already be filled
    // in; otherwise the node goes under the frame.
    const int p = n.parent >= 0 && static_cast<std::size_t>(n.parent) < i ? n.parent : -1;
    std::string key(1, static_cast<char>('a' + static_cast<int>(n.role)));
    key.append(n.label);
    key.push_back('\0');
    if (p >= 0) key.append(keys[static_cast<std::size_t>(p)]);
    // Two new nodes alike get, say, ids 2 and 3. If one leaves, the other matches the unsuffixed
    // key and has id 2, and 3 is reported gone.
    if (const int again = ++seen[key]; again > 1) {
      key.push_back('\x01');
      key.append(std::to_string(again));
    }
    const auto known = ids_.find(key);
    const std::uint64_t id = known != ids_.end() ? known->second : next_id_++;
    ids.emplace(key, id);
    keys[i] = std::move(key);

    Object& parent = p >= 0 ? objects_[static_cast<std::size_t>(p) + 2] : frame();
    Object& o = objects_[i + 2];
    o = {id, static_cast<int>(i), parent.id, {}, static_cast<int>(parent.children.size())};
    parent.children.push_back(id);
  }
  // Keys of departed nodes are dropped here, so a node that returns later gets a new number.
  ids_.swap(ids);
  for (std::size_t i = 0; i < objects_.size(); ++i) by_id_.emplace(objects_[i].id, i);

  // Removals come first, with the parent and index from the old layout.
  for (std::size_t i = 2; i < old.size(); ++i)
    if (!by_id_.count(old[i].id))
      changes.push_back({old[i].parent, old[i].id, old[i].index_in_parent, false});
  for (std::size_t i = 2; i < objects_.size(); ++i)
    if (!old_by_id.count(objects_[i].id))
      changes.push_back({objects_[i].parent, objects_[i].id, objects_[i].index_in_parent, true});
}

}  // namespace sdl::atspi
