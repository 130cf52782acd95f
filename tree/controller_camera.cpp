#include "tree/controller_camera.h"

#include <algorithm>
#include <cmath>

#include "common/globals.h"
#include "runtime/world.h"

namespace tree {

namespace {
constexpr double drag_threshold = 5;  // px the pointer must move in one frame to make a drag
}

void controller_camera::on_create() {
  v_drag_y = 0;
  v_dragging = 0;
  v_dragged = 0;
  v_camera_lerp = 0.1;
  hidden = true;
}

// P below is the pointer's scene y, converted once with the view top of the
// frame's start. Comparing it with the grab point therefore measures how far
// the finger moved since the previous frame drew the content under it.
void controller_camera::on_late_update() {
  rt::World& w = world();
  common::Globals& g = common::globals(w);
  const rt::PointerSample& p = w.pointer();
  double& V = w.view().view.y;
  const double H = w.view().view.h;

  if (g.height_room < H) g.height_room = H;

  if (p.pressed) {
    v_drag_y = p.y;
    v_dragging = 1;
  }
  if (v_dragging == 1) {
    V = v_drag_y - (p.y - V);
    if (v_dragged == 0 && std::abs(v_drag_y - p.y) > drag_threshold) {
      v_dragged = 1;
      w.take_pointer(*this);
    }
  }
  if (p.released) {
    v_dragging = 0;
    v_dragged = 0;
  }

  V = std::max(-H / 4, std::min(V, g.height_room - 3 * H / 4));

  if (v_dragging == 0) {
    if (V < 0) V += (0 - V) * v_camera_lerp;
    if (V > g.height_room - H) V += ((g.height_room - H) - V) * v_camera_lerp;
  }
}

}  // namespace tree
