// What is on the screen, for screen readers and the keyboard: plain data
// beside the draw list. Each element says what it is (a role, a label, where
// it lies in scene coordinates, whether a tap at its centre acts on it); the
// screen has a title. Rebuilt on request into storage that is reused, so
// steady frames allocate nothing; the version moves only when the list does,
// so a host need pass on only the changes.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A search box holds what is typed (its label); a list holds the buttons
// that name it as their parent, and so does a navigation (the breadcrumb's
// way up, a landmark of its own).
enum class Role : std::uint8_t {
  button,
  heading,
  text,
  dialog,
  image,
  search_box,
  list,
  navigation
};

// What activating a button leads to, for a reader to say beforehand: `up`
// goes up the tree to the level its label names.
enum class Leads : std::uint8_t { nothing, list, definition, screen, page, up };

struct SemanticNode {
  Role role = Role::text;
  std::string_view label;                 // text with the app's lifetime
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // scene coordinates
  bool activatable = false;               // a tap at the centre acts on it
  Leads leads = Leads::nothing;
  bool arrows = false;  // the arrow keys act on it (the wheel turns), not on the focus
  int parent = -1;      // the node it belongs to (a dialog's text, the wheel's categories)

  bool operator==(const SemanticNode&) const = default;
};

// What the keyboard's focus can rest on: buttons, dialogs, a search box and
// what the arrows turn.
inline bool takes_focus(const SemanticNode& n) {
  return n.role == Role::button || n.role == Role::dialog || n.role == Role::search_box || n.arrows;
}

struct Sprite;
// A node over the sprite's bounding rectangle drawn at (x, y), scale 1: the
// same rectangle that its taps are tested against.
SemanticNode node_over(const Sprite& s, double x, double y, Role role, std::string_view label);

struct Semantics {
  std::string title;  // the screen's title: the breadcrumb path
  // In reading order: the screen's own content as its elements describe it,
  // then its navigation (the breadcrumb's way up), then the buttons that
  // switch to another screen (the mode switch tab), each node's children
  // right after it.
  std::vector<SemanticNode> nodes;
  std::uint64_t version = 0;  // moves whenever title or nodes change

  // Adds a node; its index, for children to name as their parent.
  int add(const SemanticNode& n) {
    nodes.push_back(n);
    return static_cast<int>(nodes.size()) - 1;
  }

  // A new description: the last one is kept aside (swapped, so neither
  // allocates once both have grown) to tell in finish() whether it changed.
  void begin() {
    last_title_.swap(title);
    last_nodes_.swap(nodes);
    title.clear();
    nodes.clear();
  }
  // Puts the nodes in reading order and moves the version if they changed.
  void finish();

 private:
  std::string last_title_;
  std::vector<SemanticNode> last_nodes_;
  std::vector<SemanticNode> scratch_;
  std::vector<int> moved_to_;
};

}  // namespace rt
