// The flavour lexicon: a constant table of 111 nodes, the screens of the tree.
#pragma once
#include <array>
#include <string_view>

#include "runtime/colour.h"

namespace lexicon {

enum class NodeKind { branch, leaf };

struct Node {
  int id;                 // unique, 0 or more; -1 stands for "no target"
  std::string_view name;  // tree_ + path; also the name of the node's builder
  NodeKind kind;
  int parent;                      // -1 for the root
  std::string_view label;          // button text in the parent's list; a leaf's card header
  rt::Colour colour;               // button tint in the parent's list; a leaf's card tint
  std::string_view definition;     // leaves only: the card's body
  int child_count = 0;             // branches only
  std::array<int, 20> children{};  // display order, top to bottom
};

inline constexpr int root_id = 114;
inline constexpr int node_count = 111;

// Every node, in the order of a walk from the root in display order.
extern const std::array<Node, node_count> nodes;

// The node with this id, or nullptr.
const Node* find_node(int id);
// The node with this name, or nullptr.
const Node* find_node(std::string_view name);

}  // namespace lexicon
