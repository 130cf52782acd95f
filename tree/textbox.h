// A definition card: the attribute's name and definition on a card in its
// colour, sliding in from the right and out when the screen changes.
#pragma once
#include <string_view>

#include "common/card_text.h"
#include "runtime/colour.h"
#include "runtime/element.h"

namespace tree {

class textbox : public rt::Element {
 public:
  void on_create() override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  void on_leave(rt::LeaveSide side) override;

  int sprite_index = 0;
  int v_textbox_state = 0;  // a slide state
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  // Set by the leaf builder right after creation:
  int v_textbox_side = +1;
  std::string_view v_textbox_header;
  std::string_view v_textbox_body;
  rt::Colour v_textbox_colour = rt::c_white;

 private:
  common::CardTextCache text_;
};

}  // namespace tree
