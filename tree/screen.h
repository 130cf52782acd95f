// The tree's face to the other parts: a node's definition card shown,
// looked at and closed, and the lists opened at a node. Callers name none of
// the tree's element kinds; each kind decides how it leaves (on_leave).
#pragma once
#include <optional>
#include <string_view>

#include "common/taps.h"
#include "lexicon/content.h"
#include "runtime/world.h"

namespace tree {

// The x at which the list buttons rest on a screen W px wide.
double list_x(double W);

// Shows a leaf's definition card coming in from the right, where the lists
// show it: its top edge level with the centre of a list's first button, in
// a view whose top edge is at view_top.
void show_card(rt::World& world, const lexicon::Node& leaf, double view_top = 0);

// The card on show, entering or at rest; one that is leaving is gone already.
struct ShownCard {
  std::string_view header;  // the attribute's name
  bool resting = false;
  common::Box box;  // where it takes taps
};
std::optional<ShownCard> shown_card(rt::World& world);

// Sends the card on show away to the side it did not come from, as the back
// key does.
void close_card(rt::World& world);

// Whether the lists are up: their scene, with its breadcrumb bar.
bool lists_shown(rt::World& world);

// Replaces the lists' screen at once with the screen of node id, built as
// browsing down there would have: the breadcrumb gets each level's label.
// False, and nothing changes, for an id that names no node.
bool open_lists_at(rt::World& world, int id);

}  // namespace tree
