/*
 * Both lookups, by id and by name, end in the builder for the node's kind; open_at rewrites the
 * breadcrumb in the globals first, so the trail is ready when the screen is built.
 */
#include "tree/builders.h"

#include <algorithm>
#include <string>

#include "common/globals.h"

namespace tree {

bool run_builder(rt::World& world, int id) {
  const lexicon::Node* node = lexicon::find_node(id);
  if (!node) return false;
  if (node->kind == lexicon::NodeKind::branch)
    build_branch(world, *node);
  else
    build_leaf(world, *node);
  return true;
}

bool run_builder(rt::World& world, std::string_view name) {
  const lexicon::Node* node = lexicon::find_node(name);
  return node && run_builder(world, node->id);
}

bool open_at(rt::World& world, int id) {
  const lexicon::Node* node = lexicon::find_node(id);
  if (!node) return false;
  if (auto& trail = common::globals(world).history) {
    trail->resize(std::min<std::size_t>(trail->size(), 1));
    const std::size_t top = trail->size();
    // Climbs from the node toward the root, inserting at one fixed index, so deeper labels shift
    // down: with one top entry, C under B under the root gives top, B, C.
    for (const lexicon::Node* n = node; n && n->id != lexicon::root_id;
         n = lexicon::find_node(n->parent))
      trail->insert(trail->begin() + static_cast<std::ptrdiff_t>(top), std::string(n->label));
  }
  return run_builder(world, id);
}

int check_istree(int id) {
  const lexicon::Node* node = lexicon::find_node(id);
  return node && node->kind == lexicon::NodeKind::branch && node->id != lexicon::root_id ? 1 : 0;
}

}  // namespace tree
