// A node's place in the lexicon as a link names it: each level's label from
// the top down, in lower case with every run of characters other than letters
// and digits one '-', the levels joined by '/'. BLACKBERRY is
// "fruity/berry/blackberry", ALCOHOL/FERMENTED "sour-fermented/alcohol-fermented";
// the root's is empty.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "lexicon/content.h"

namespace tree {

std::string node_path(const lexicon::Node& node);
// The same, appended to out: no allocation once out has the room.
void append_node_path(const lexicon::Node& node, std::string& out);
// The node a path names, the root for an empty one; nullptr for a path that
// names none. Upper case reads as lower case, and empty levels
// ("fruity//berry/") are skipped.
const lexicon::Node* node_at_path(std::string_view path);

// The node the breadcrumb stands at: its labels below the top entry walked
// down from the root ({"START", "FRUITY", "BERRY"} is BERRY); nullptr when a
// label is no child's.
const lexicon::Node* node_of_trail(const std::vector<std::string>& trail);

}  // namespace tree
