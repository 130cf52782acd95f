// The app's shared state, kept across scenes: the asked-for motion, the
// breadcrumb list, the screen's size and scrollable height, the tabs' boxes
// that other elements leave their taps to, and what the next scene opens on
// (a node, the wheel, the search and its text).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/world.h"

namespace common {

// An upright box in scene px, right and bottom edges outside it; empty until set.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool contains(double x, double y) const {
    return x >= left && x < right && y >= top && y < bottom;
  }
};

// The box of a sprite drawn at (x, y), scale 1: the one its taps are tested on.
Box box_over(const rt::Sprite& s, double x, double y);

struct Globals {
  // The user asked for less motion: the backdrop stands still. Nothing that
  // carries meaning (slides, the wheel) changes.
  bool reduced_motion = false;
  // The breadcrumb: the top entry, then one list-button label per level.
  // Null before init_history and after destroy_history.
  std::unique_ptr<std::vector<std::string>> history;
  double height_room = 0;  // px the current tree screen scrolls over
  double W = 720;          // logical screen width
  double H = 0;            // logical screen height, not rounded
  // Taps here belong to the lists' tab, which takes them even though it
  // cannot switch (the wheel is unavailable): the list buttons under it
  // leave them alone. Empty otherwise.
  Box tab_taps;
  // The search's tab, as it rests this frame: a zoomed wheel that reaches
  // under it leaves presses there to the tab. Empty otherwise.
  Box search_taps;
  // A node the tree scene opens at instead of its root, the next time it
  // starts (a tap on the wheel's category or sub-group, a link); -1 for none.
  int open_on_entry = -1;
  // A link to the wheel: the start-up goes to the wheel scene, if the
  // wheel's image is there, rather than to the tree.
  bool start_in_wheel = false;
  // A link to the search: the search's tab opens it with this text once it
  // first comes to rest.
  bool open_search = false;
  std::string open_query;  // UTF-8
};

Globals& globals(rt::World& world);

// Creates the breadcrumb list holding the one entry "START".
void init_history(rt::World& world);
// Frees the breadcrumb list, if it exists.
void destroy_history(rt::World& world);

}  // namespace common
