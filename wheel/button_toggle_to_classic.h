// The tree scene's switch to the wheel: a tab at the left edge, halfway down
// the scene, that scrolls with the list.
#pragma once
#include "wheel/toggle_button.h"

namespace wheel {

class button_toggle_to_classic : public toggle_button {
 public:
  void on_create() override;
};

}  // namespace wheel
