// What the two start-up notices share: a card that waits unseen for its
// timer, then copies the screen as last drawn, freezes every other element
// and slides in over the dimmed copy; a release on the card or Escape slides
// it out, and when it has gone everything carries on where it stood.
#pragma once
#include <string_view>

#include "runtime/colour.h"
#include "runtime/element.h"

namespace notices {

class notice : public rt::Element {
 public:
  void on_create() override;
  void on_timer(int index) override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;

  int sprite_index = 0;
  int v_textbox_state = 0;  // -1 waiting, 0 entering, 1 shown, 2 leaving
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  int v_textbox_side = 0;
  std::string_view v_textbox_header;
  std::string_view v_textbox_body;
  rt::Colour v_textbox_colour = rt::c_white;
  int v_surface = -1;  // the snapshot's render target; -1: none

 protected:
  struct Kind {
    int delay;  // frames before it opens
    std::string_view header, body;
    rt::Colour colour;
  };
  explicit notice(Kind kind) : kind_(kind) {}

 private:
  void open();
  void close();
  Kind kind_;
};

}  // namespace notices
