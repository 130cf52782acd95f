// The screen's description as the objects a Linux screen reader walks: the
// application, its one frame (named with the screen's title), and one object
// per node, each node's children below it. An object keeps its number while
// a node of the same role and label under the same parent stays on the
// screen, so a reader's reference to a sliding button stays good. No D-Bus
// here: atspi_bridge puts these objects on the bus.
#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/semantics.h"

namespace sdl::atspi {

// AT-SPI's numbers for the roles and states the app has.
enum Role : std::uint32_t {
  role_dialog = 16,
  role_frame = 23,
  role_image = 27,
  role_list = 31,
  role_push_button = 43,
  role_application = 75,
  role_entry = 79,
  role_heading = 83,
  role_landmark = 110,
  role_static = 116,
};
enum State : std::uint32_t {
  state_active = 1,
  state_enabled = 8,
  state_focusable = 11,
  state_focused = 12,
  state_modal = 16,
  state_sensitive = 24,
  state_showing = 25,
  state_visible = 30,
};

// Where extents are measured from.
enum Coords : std::uint32_t { coords_screen = 0, coords_window = 1, coords_parent = 2 };

// The interfaces they have.
inline constexpr const char* accessible_iface = "org.a11y.atspi.Accessible";
inline constexpr const char* application_iface = "org.a11y.atspi.Application";
inline constexpr const char* component_iface = "org.a11y.atspi.Component";
inline constexpr const char* action_iface = "org.a11y.atspi.Action";

inline constexpr std::uint64_t root_id = 0;   // the application
inline constexpr std::uint64_t frame_id = 1;  // its window
inline constexpr std::uint64_t no_id = ~std::uint64_t{0};

// Where the objects are on the bus: each at a path in this folder.
inline constexpr const char* objects_path = "/org/a11y/atspi/accessible";

// The bus path of an object, and back (no_id for a path that is none of ours).
std::string path_of(std::uint64_t id);
std::uint64_t id_of_path(const char* path);

struct Object {
  std::uint64_t id = root_id;
  int node = -1;  // its node in the description; -1 for the application and the frame
  std::uint64_t parent = no_id;
  std::vector<std::uint64_t> children;
  int index_in_parent = -1;
};

// An object that came or went, for the reader to hear of.
struct Change {
  std::uint64_t parent = root_id;
  std::uint64_t child = root_id;
  int index = 0;  // its place among the parent's children
  bool added = false;
};

class Tree {
 public:
  Tree();

  // Follows a new description. A change that only moves the nodes (a
  // slide) keeps every object as it is; otherwise the objects are matched
  // up again and what came and went is added to `changes`.
  void follow(const rt::Semantics& s, std::vector<Change>& changes);

  const Object* find(std::uint64_t id) const;
  // The node an object stands for, null for the application and the frame.
  const rt::SemanticNode* node_of(const Object& o) const;
  std::uint64_t id_of_node(int node) const;
  const std::string& title() const { return title_; }
  const std::vector<Object>& objects() const { return objects_; }

 private:
  void rekey(std::vector<Change>& changes);
  Object& frame() { return objects_[1]; }

  std::string title_;
  std::vector<rt::SemanticNode> nodes_;  // their labels have the app's lifetime
  std::vector<Object> objects_;          // the application, the frame, then one per node
  std::unordered_map<std::uint64_t, std::size_t> by_id_;
  std::unordered_map<std::string, std::uint64_t> ids_;  // by what each node is
  std::uint64_t next_id_ = frame_id + 1;                // never reused within a run
};

}  // namespace sdl::atspi
