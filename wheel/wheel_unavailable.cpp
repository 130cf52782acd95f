#include "wheel/wheel_unavailable.h"

#include "common/art.h"
#include "runtime/world.h"

namespace wheel {

const std::string_view wheel_unavailable_body =
    "The flavour wheel could not be loaded, so it is not available this time. The lists work as "
    "usual. Reload the app to try the wheel again.";

// It opens in the frame after the tap, over the lists as they were left.
void wheel_unavailable::on_create() {
  setup(1, "WHEEL UNAVAILABLE", wheel_unavailable_body, {255, 255, 255});
}

bool wheel_available(const rt::World& world) {
  return world.assets().sprites[common::spr_flavour_wheel_classic].frame_count > 0;
}

}  // namespace wheel
