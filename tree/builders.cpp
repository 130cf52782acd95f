#include "tree/builders.h"

namespace tree {

bool run_builder(rt::World& world, int id) {
  const Node* node = find_node(id);
  if (!node) return false;
  if (node->kind == NodeKind::branch)
    build_branch(world, *node);
  else
    build_leaf(world, *node);
  return true;
}

bool run_builder(rt::World& world, std::string_view name) {
  const Node* node = find_node(name);
  return node && run_builder(world, node->id);
}

int check_istree(int id) {
  const Node* node = find_node(id);
  return node && node->kind == NodeKind::branch && node->id != root_id ? 1 : 0;
}

}  // namespace tree
