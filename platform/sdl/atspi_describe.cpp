// What the bridge tells the bus of each object: its name, role, states,
// interfaces and where it lies, from the last description it followed.
#include <cmath>

#include "lexicon/texts.h"
#include "platform/sdl/atspi_bridge.h"

namespace sdl {

using atspi::Object;

namespace {

// What activating a button leads to, as the web page's mirror says it, in
// the language the app speaks.
std::string_view hint(rt::Leads leads) {
  switch (leads) {
    case rt::Leads::list:
      return lexicon::text(lexicon::Text::leads_list);
    case rt::Leads::definition:
      return lexicon::text(lexicon::Text::leads_definition);
    case rt::Leads::screen:
      return lexicon::text(lexicon::Text::leads_screen);
    case rt::Leads::page:
      return lexicon::text(lexicon::Text::leads_page);
    default:
      return "";
  }
}

}  // namespace

std::string AtspiBridge::name(const Object& o) const {
  if (o.id == atspi::root_id) return "Flavour Tree";
  if (o.id == atspi::frame_id) return tree_.title().empty() ? "Flavour Tree" : tree_.title();
  return std::string(tree_.node_of(o)->label);
}

std::string AtspiBridge::description(const Object& o) const {
  const rt::SemanticNode* n = tree_.node_of(o);
  if (!n) return {};
  if (n->role == rt::Role::button) return std::string(hint(n->leads));
  if (n->role == rt::Role::image && n->arrows)
    return std::string(lexicon::text(lexicon::Text::wheel_keys));
  return {};
}

// A text has no Text interface here: as a static its name is what is read.
std::uint32_t AtspiBridge::role(const Object& o) const {
  if (o.id == atspi::root_id) return atspi::role_application;
  if (o.id == atspi::frame_id) return atspi::role_frame;
  switch (tree_.node_of(o)->role) {
    case rt::Role::button:
      return atspi::role_push_button;
    case rt::Role::heading:
      return atspi::role_heading;
    case rt::Role::dialog:
      return atspi::role_dialog;
    case rt::Role::image:
      return atspi::role_image;
    case rt::Role::search_box:
      return atspi::role_entry;
    case rt::Role::list:
      return atspi::role_list;
    case rt::Role::navigation:
      return atspi::role_landmark;
    default:
      return atspi::role_static;
  }
}

std::vector<std::uint32_t> AtspiBridge::states(const Object& o) const {
  using namespace atspi;
  if (o.id == root_id) return {};
  if (o.id == frame_id) {
    std::vector<std::uint32_t> s{state_enabled, state_sensitive, state_showing, state_visible};
    if (active_) s.push_back(state_active);
    return s;
  }
  const rt::SemanticNode& n = *tree_.node_of(o);
  std::vector<std::uint32_t> s{state_visible};
  // Sliding buttons cannot be acted on until they come to rest.
  const bool acting = n.role == rt::Role::button || n.role == rt::Role::dialog;
  if (!acting || n.activatable) s.insert(s.end(), {state_enabled, state_sensitive});
  if (n.x1 > view_x_ && n.x0 < view_x_ + view_w_ && n.y1 > view_y_ && n.y0 < view_y_ + view_h_)
    s.push_back(state_showing);
  if (rt::takes_focus(n)) s.push_back(state_focusable);
  if (o.node == focused_node_) s.push_back(state_focused);
  if (n.role == rt::Role::dialog) s.push_back(state_modal);
  return s;
}

std::vector<const char*> AtspiBridge::interfaces(const Object& o) const {
  if (o.id == atspi::root_id) return {atspi::accessible_iface, atspi::application_iface};
  std::vector<const char*> out{atspi::accessible_iface, atspi::component_iface};
  if (acts(o)) out.push_back(atspi::action_iface);
  return out;
}

bool AtspiBridge::acts(const Object& o) const {
  const rt::SemanticNode* n = tree_.node_of(o);
  return n && (n->role == rt::Role::button || n->role == rt::Role::dialog);
}

// Window coordinates follow the letterbox; the screen's add the window's place.
AtspiBridge::Box AtspiBridge::extents(const Object& o, std::uint32_t coords) const {
  const rt::SemanticNode* n = tree_.node_of(o);
  Box b{0, 0, where_.window_w, where_.window_h};
  if (n) {
    const auto x = [&](double sx) { return std::lround(where_.x0 + (sx - view_x_) * where_.sx); };
    const auto y = [&](double sy) { return std::lround(where_.y0 + (sy - view_y_) * where_.sy); };
    b = {static_cast<int>(x(n->x0)), static_cast<int>(y(n->y0)),
         static_cast<int>(x(n->x1) - x(n->x0)), static_cast<int>(y(n->y1) - y(n->y0))};
  }
  if (coords == atspi::coords_screen || (coords == atspi::coords_parent && !n)) {
    b.x += where_.window_x;
    b.y += where_.window_y;
  } else if (coords == atspi::coords_parent && o.parent != atspi::frame_id) {
    const Box p = extents(*tree_.find(o.parent), atspi::coords_window);
    b.x -= p.x;
    b.y -= p.y;
  }
  return b;
}

}  // namespace sdl
