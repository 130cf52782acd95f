// The app's shared state, kept across scenes: the asked-for motion, the
// breadcrumb list, the screen's size and scrollable height, and what the
// next scene opens on (a node, the wheel, the search and its text).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/world.h"

namespace common {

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
  // A language chosen in the app ("de"): the host starts the app again in
  // it. Empty while none is.
  std::string_view language_wanted;
};

Globals& globals(rt::World& world);

// Creates the breadcrumb list holding the one entry "START".
void init_history(rt::World& world);
// Frees the breadcrumb list, if it exists.
void destroy_history(rt::World& world);

}  // namespace common
