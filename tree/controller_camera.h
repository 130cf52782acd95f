// The tree scene's drag-scroll camera: moves the view with the held pointer,
// lets it run a quarter screen past either end, eases it back after the
// release, and takes the gesture once it becomes a drag, so that its release
// is no one's tap.
#pragma once
#include "runtime/element.h"

namespace tree {

class controller_camera : public rt::Element {
 public:
  void on_create() override;
  void on_late_update() override;

  double v_drag_y = 0;       // the pointer's scene y at the press that began the gesture
  int v_dragging = 0;        // 1 from a press to its release
  int v_dragged = 0;         // 1 once the gesture has moved more than 5 px in one frame
  double v_camera_lerp = 0;  // share of the way back into range covered per frame
};

}  // namespace tree
