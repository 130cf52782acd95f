// Shared steps for the tree browser tests on the headless platform: the
// current list, the breadcrumb and taps on list slots.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "fixture.h"
#include "runtime/semantics.h"
#include "tree/button.h"

namespace browse {

constexpr int slide = 23;  // updates from 0 to 90 degrees, or from 90 to 180

inline std::vector<tree::button*> buttons(fixture::App& p) {
  std::vector<tree::button*> out;
  p.world().with<tree::button>([&](tree::button& b) { out.push_back(&b); });
  return out;
}

inline std::vector<std::string> labels(fixture::App& p) {
  std::vector<std::string> out;
  for (tree::button* b : buttons(p)) out.emplace_back(b->v_button_text);
  return out;
}

inline std::vector<std::string> history(fixture::App& p) { return *p.globals().history; }

// The labels of a screen's description that have this role, in its order.
inline std::vector<std::string> labels(const rt::Semantics& s, rt::Role role) {
  std::vector<std::string> out;
  for (const rt::SemanticNode& n : s.nodes)
    if (n.role == role) out.emplace_back(n.label);
  return out;
}

// A point on button i of the current list that is on screen, outside the
// bottom-right corner and clear of the breadcrumb's entries (which take the
// taps at the bottom edge's left), with the view at the top.
inline void tap_slot(fixture::App& p, int i) {
  const double H = p.globals().H, y = 160.0 + 128 * i;
  if (y < H - 60)
    p.tap(150, y);
  else
    p.tap(450, H - 8);
}

// Follows a path of list slots from the root, letting each screen come to rest.
inline void open_path(fixture::App& p, const std::vector<int>& slots) {
  p.step(slide);
  for (int s : slots) {
    tap_slot(p, s);
    p.step(2 * slide);
  }
}

}  // namespace browse
