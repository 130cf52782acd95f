// The wheel scene's switch back to the tree: a tab at the right edge, in the
// strip the wheel leaves free; a tap also sends the wheel out to the left.
#pragma once
#include "wheel/toggle_button.h"

namespace wheel {

class button_toggle_to_new : public toggle_button {
 public:
  void on_create() override;
};

// From the wheel to the lists opened at node id, as a tap on the tab goes
// there; false, and nothing changes, while the tab cannot switch.
bool switch_to_lists_at(rt::World& world, int id);

}  // namespace wheel
