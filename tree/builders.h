// Screen builders: every node of the lexicon builds one screen of the tree
// scene, a list of buttons for a branch and a definition card for a leaf.
#pragma once
#include <string_view>

#include "lexicon/content.h"
#include "runtime/world.h"

namespace tree {

// Builds the screen of the node with this id. Returns false for an id that
// names no node (nothing is built).
bool run_builder(rt::World& world, int id);
// Builds the screen of the node with this name (tree_0 is the root).
bool run_builder(rt::World& world, std::string_view name);

// Builds the screen of the node with this id as browsing down from the top
// would have: the breadcrumb keeps its top entry and gets each level's label
// below it, so the back key climbs from there. False for an unknown id.
bool open_at(rt::World& world, int id);

// 1 when the id names a branch below the root, 0 for anything else: a leaf,
// the root itself, -1 or any unknown number.
int check_istree(int id);

// The two builder forms, driven by the content table.
void build_branch(rt::World& world, const lexicon::Node& node);
void build_leaf(rt::World& world, const lexicon::Node& node);

}  // namespace tree
