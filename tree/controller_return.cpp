#include "tree/controller_return.h"

#include <cmath>

#include "common/globals.h"
#include "common/slide.h"
#include "lexicon/content.h"
#include "runtime/input.h"
#include "runtime/world.h"
#include "tree/builders.h"

namespace tree {

void controller_return::on_create() {
  v_button_state = common::slide_entering;
  v_sin_angle = 0;
  v_sin_angle_speed = 4;
  hidden = true;
}

bool controller_return::armed() const { return v_button_state == common::slide_resting; }

void controller_return::on_update() {
  follow_swipe();
  const int asked = v_levels_asked;
  v_levels_asked = 0;
  // It counts the screen's slides: armed once the screen's own elements have
  // finished entering; the screen leaves over the same 23 updates.
  if (v_button_state == common::slide_resting) {
    const int levels = asked > 0 ? asked : world().key_pressed(rt::key_back) || v_swiped ? 1 : 0;
    if (levels > 0) {
      // Everything leaves toward the edge opposite to the one it came from.
      world().send_out(rt::LeaveSide::opposite);
      v_button_state = common::slide_leaving;
      v_levels = levels;
      v_swipe = false;
    }
  } else if (common::slide_update(v_button_state, v_sin_angle, v_sin_angle_speed) ==
             common::Slide::gone) {
    return_to_parent();
  }
}

// A press near the left edge is followed while it stays held and mostly
// level; it swipes once it has come a quarter of the screen to the right.
// It goes up while still held, so its release finds the screen leaving and
// is nobody's tap. A frame it was not followed in (a notice froze the app)
// ends it: the release that comes may not be its own.
void controller_return::follow_swipe() {
  rt::World& w = world();
  const rt::PointerSample& p = w.pointer();
  const rt::Rect& v = w.view().view;
  const double sx = p.x - v.x, sy = p.y - v.y;
  v_swiped = false;
  if (v_swipe && v_swipe_frame + 1 != w.frame()) v_swipe = false;
  if (p.pressed) {
    v_swipe = sx >= 0 && sx < edge_swipe_start;
    v_swipe_x = sx;
    v_swipe_y = sy;
  }
  v_swipe_frame = w.frame();
  if (!v_swipe) return;
  const double dx = sx - v_swipe_x, dy = std::abs(sy - v_swipe_y);
  const double reach = common::globals(w).W / 4;
  if (dy > reach * edge_swipe_slope) {
    v_swipe = false;  // a drag up or down: the list's
  } else if (!p.held || p.released) {
    v_swipe = false;  // let go, or taken away, before it came far enough
  } else if (dx >= reach && dy <= dx * edge_swipe_slope) {
    v_swiped = true;
  }
}

void controller_return::on_leave(rt::LeaveSide side) {
  if (side == rt::LeaveSide::at_once) remove();
}

void controller_return::return_to_parent() {
  rt::World& w = world();
  remove();
  w.view().view.y = 0;
  // Up as many levels as were asked: the breadcrumb holds one entry a level.
  int target = v_button_tree;
  for (int up = 1; up < v_levels; ++up) {
    const lexicon::Node* node = lexicon::find_node(target);
    if (!node || node->parent < 0) break;
    target = node->parent;
  }
  run_builder(w, target);
  auto& trail = common::globals(w).history;
  for (int up = 0; up < v_levels && trail && !trail->empty(); ++up) trail->pop_back();
}

}  // namespace tree
