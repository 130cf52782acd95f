/*
 * Turns a node into its link path, and finds a node from a path or from a breadcrumb. Writing
 * climbs the parent links, then puts the levels out from the top down; reading starts at the root
 * and steps to one matching child per level, ending in nullptr at the first level that matches
 * none. Both directions spell labels through append_level, which keeps them in step.
 */
#include "tree/node_path.h"

namespace tree {

namespace {

bool letter_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One level of a path: the label as a link writes it.
void append_level(std::string_view label, std::string& out) {
  bool gap = false;
  std::size_t start = out.size();
  for (char c : label) {
    c = lower(c);
    if (!letter_or_digit(c)) {
      gap = true;
      continue;
    }
    // The dash waits for the next letter or digit, so runs at either end of a label leave none: "A
    // / B!" gives "a-b". Measuring from start keeps earlier levels in out from counting.
    if (gap && out.size() > start) out += '-';
    gap = false;
    out += c;
  }
}

// Whether a level of a path names this label.
bool names(std::string_view level, std::string_view label) {
  std::string want;
  append_level(label, want);
  if (level.size() != want.size()) return false;
  for (std::size_t i = 0; i < level.size(); ++i)
    if (lower(level[i]) != want[i]) return false;
  return true;
}

const lexicon::Node* child_named(const lexicon::Node& parent, std::string_view level,
                                 bool by_label) {
  for (int i = 0; i < parent.child_count; ++i) {
    const lexicon::Node* c = lexicon::find_node(parent.children[static_cast<std::size_t>(i)]);
    // Breadcrumb entries must equal the label exactly, case included; among equal siblings the
    // first wins.
    if (c && (by_label ? c->label == level : names(level, c->label))) return c;
  }
  return nullptr;
}

}  // namespace

std::string node_path(const lexicon::Node& node) {
  std::string out;
  append_node_path(node, out);
  return out;
}

void append_node_path(const lexicon::Node& node, std::string& out) {
  // The levels from the node up, then written from the top down.
  constexpr std::size_t deepest = 16;
  const lexicon::Node* levels[deepest];
  std::size_t depth = 0;
  for (const lexicon::Node* n = &node; n && n->id != lexicon::root_id && depth < deepest;
       n = lexicon::find_node(n->parent))
    levels[depth++] = n;
  // The test comes before the decrement, so the unsigned i stops at 0, the node itself, which gets
  // no slash after it.
  for (std::size_t i = depth; i-- > 0;) {
    append_level(levels[i]->label, out);
    if (i > 0) out += '/';
  }
}

const lexicon::Node* node_at_path(std::string_view path) {
  const lexicon::Node* at = lexicon::find_node(lexicon::root_id);
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view level = path.substr(0, slash);
    // Without the npos case, slash + 1 would wrap to 0 and the loop would read the same level for
    // ever.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (!level.empty())
      at = at->kind == lexicon::NodeKind::branch ? child_named(*at, level, false) : nullptr;
  }
  return at;
}

const lexicon::Node* node_of_trail(const std::vector<std::string>& trail) {
  const lexicon::Node* at = lexicon::find_node(lexicon::root_id);
  // Entry 0 stands for the root, so a trail of one entry, or none, gives the root.
  for (std::size_t i = 1; at && i < trail.size(); ++i) at = child_named(*at, trail[i], true);
  return at;
}

}  // namespace tree
