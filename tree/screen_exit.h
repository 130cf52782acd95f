// Sending the whole tree screen away: every list button and definition card
// starts leaving, the breadcrumb bar dips out of sight, and (on request) the
// back controllers go, so that no back key acts until the next screen has
// made its own.
#pragma once
#include "runtime/world.h"

namespace tree {

// Which edge the leaving elements make for.
enum class ExitSide {
  opposite,  // the edge opposite to the one each came in from
  right,     // the right edge, whichever side each came from
};

void send_screen_out(rt::World& world, ExitSide side, bool remove_back_controllers);

}  // namespace tree
