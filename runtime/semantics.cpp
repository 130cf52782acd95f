#include "runtime/semantics.h"

namespace rt {

namespace {
// Where a top-level node and its family go: content, navigation, switches.
int group_of(const SemanticNode& top) {
  if (top.role == Role::navigation) return 1;
  return top.leads == Leads::screen ? 2 : 0;
}
}  // namespace

void Semantics::finish() {
  // Children name parents that come before them, so one pass per group keeps
  // every family together; storage is reused, so this allocates nothing once grown.
  const int n = static_cast<int>(nodes.size());
  moved_to_.assign(nodes.size(), -1);
  scratch_.clear();
  for (int pass = 0; pass < 3; ++pass)
    for (int i = 0; i < n; ++i) {
      const SemanticNode& node = nodes[static_cast<std::size_t>(i)];
      const SemanticNode* top = &node;
      while (top->parent >= 0) top = &nodes[static_cast<std::size_t>(top->parent)];
      if (group_of(*top) != pass) continue;
      moved_to_[static_cast<std::size_t>(i)] = static_cast<int>(scratch_.size());
      scratch_.push_back(node);
      if (node.parent >= 0)
        scratch_.back().parent = moved_to_[static_cast<std::size_t>(node.parent)];
    }
  nodes.swap(scratch_);
  if (title != last_title_ || nodes != last_nodes_) ++version;
}

}  // namespace rt
