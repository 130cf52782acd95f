#include "tree/screen_exit.h"

#include "common/slide.h"
#include "tree/button.h"
#include "tree/controller_return.h"
#include "tree/history.h"
#include "tree/textbox.h"

namespace tree {

namespace {
int exit_side(int side, ExitSide rule) { return rule == ExitSide::opposite ? -side : +1; }
}  // namespace

// A chosen list button becomes an ordinary leaving one here; the chooser
// marks itself chosen afterwards.
void send_screen_out(rt::World& world, ExitSide side, bool remove_back_controllers) {
  world.with<button>([side](button& b) {
    b.v_button_state = common::slide_leaving;
    b.v_button_side = exit_side(b.v_button_side, side);
  });
  world.with<textbox>([side](textbox& t) {
    t.v_textbox_state = common::slide_leaving;
    t.v_textbox_side = exit_side(t.v_textbox_side, side);
  });
  if (remove_back_controllers)
    world.with<controller_return>([](controller_return& r) { r.remove(); });
  if (history* bar = world.first<history>()) bar->v_button_state = common::slide_leaving;
}

}  // namespace tree
