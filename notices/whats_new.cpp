#include "notices/whats_new.h"

#include "runtime/frame_clock.h"

namespace notices {

const std::string_view whats_new_body =
    "We have returned the original flavour wheel to be used alongside the new tree. Access the "
    "wheel by pressing on the arrow button which is available on the side of the screen. We hope "
    "you enjoy the update! # # # #Regards, Tessivane Team.";

// One and a half seconds, counted while it is not set aside; the frame rate
// is even, so the count is whole.
void whats_new::on_create() {
  setup(rt::frames_per_second * 3 / 2, "WHAT'S NEW", whats_new_body, {245, 195, 20});
}

}  // namespace notices
