// The search's tab, against the right edge at the top of the screen in both
// scenes, clear of the lists and of the wheel. It slides in with its scene
// and out with the mode switch; a tap opens the search screen, and so does
// typing a letter while the tab rests (the letter starts the search).
#pragma once
#include "runtime/element.h"

namespace search {

inline constexpr double tab_y = 60;  // its middle, px below the scene's top

class button_search : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  // At rest, presses on it are its own: the zoomed wheel reaches under it.
  bool on_claim(double px, double py) const override;

  int sprite_index = 0;    // drawn, and also what takes its taps
  int v_button_state = 0;  // a slide state
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  double v_xoffset = 0;  // slide travel: its width, to the right

 private:
  void open(const char32_t* typed, int count);
  void open_linked();
};

}  // namespace search
