// The back controller of a screen below the root: once the screen has come to
// rest it takes the back key, sends the screen out, then builds the parent's
// screen and drops the last breadcrumb entry.
#pragma once
#include "runtime/element.h"

namespace tree {

class controller_return : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;

  int v_button_state = 0;  // a slide state: entering is waiting, resting is armed
  double v_sin_angle = 0;  // counts the entry and the exit, 0 to 180
  double v_sin_angle_speed = 0;
  // Set by the builder right after creation:
  int v_button_tree = -1;  // the parent screen

 private:
  void return_to_parent();
};

}  // namespace tree
