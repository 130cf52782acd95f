// What the notices share (the disclaimer, the release notes, and the
// wheel's note that its image is missing): a card that waits unseen for its
// timer (each notice sets it, with its text, in its own creation), then copies the screen as last
// drawn, freezes every other element and slides in over the dimmed copy; a release on the card or
// Escape slides it out, and when it has gone everything carries on where it stood.
#pragma once
#include <string_view>

#include "common/card_text.h"
#include "runtime/colour.h"
#include "runtime/element.h"

namespace notices {

class notice : public rt::Element {
 public:
  void on_timer(int index) override;
  void on_update() override;
  void on_draw(rt::Canvas& canvas) override;
  void on_describe(rt::Semantics& out) const override;
  std::string_view on_page_at(double px, double py) const override;

  int sprite_index = 0;
  int v_textbox_state = 0;  // a slide state, waiting until it opens
  double v_sin_angle = 0;
  double v_sin_angle_speed = 0;
  int v_textbox_side = 0;
  std::string_view v_textbox_header;
  std::string_view v_textbox_body;
  rt::Colour v_textbox_colour = rt::c_white;
  int v_surface = -1;  // the snapshot's render target; -1: none
  // A link in the body: a tap on this text asks the host to open the page
  // instead of closing the card. Empty: none.
  std::string_view v_link_text;
  std::string_view v_link_page;

 protected:
  // The shared creation, run by each notice's own: it opens after delay frames.
  void setup(int delay, std::string_view header, std::string_view body, rt::Colour colour);

 private:
  void open();
  void close();
  bool on_link(double px, double py) const;

  common::CardTextCache text_;
};

}  // namespace notices
