// The backdrop behind every scene: a pale fill whose hue drifts slowly round
// the colour circle and back, and 100 translucent bubbles of a deeper shade
// rising and swaying across it, fixed to the screen while lists scroll.
#pragma once
#include <array>

#include "runtime/colour.h"
#include "runtime/element.h"

namespace ambience {

class controller_background : public rt::Element {
 public:
  static constexpr int bubble_slots = 100;

  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;

  double v_hue_sin = 0;  // hue phase, degrees
  double v_hue_sinspd = 0;
  double v_hue_current = 0;  // 255 sin(phase): -255 to 255
  rt::Colour v_background_color;
  rt::Colour v_bubblecol;
  int v_bubble_count = 0;
  // Bubble i, relative to the view's top-left corner.
  std::array<double, bubble_slots> v_bubblex{};
  std::array<double, bubble_slots> v_bubbley{};
  std::array<double, bubble_slots> v_bubblesin{};     // sway phase, degrees
  std::array<double, bubble_slots> v_bubblesinspd{};  // sway step
  std::array<double, bubble_slots> v_bubblespd{};     // rise, px a frame
  std::array<int, bubble_slots> v_bubblesize{};       // radius, px
  std::array<double, bubble_slots> v_bubble_alpha{};

 private:
  void fresh_bubble(int i);
  void set_colours();
};

}  // namespace ambience
