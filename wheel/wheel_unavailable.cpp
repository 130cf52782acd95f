#include "wheel/wheel_unavailable.h"

#include "common/art.h"
#include "lexicon/texts.h"
#include "runtime/world.h"

namespace wheel {

const std::string_view wheel_unavailable_body =
    lexicon::texts[static_cast<std::size_t>(lexicon::Text::wheel_unavailable_body)].english;

// It opens in the frame after the tap, over the lists as they were left.
void wheel_unavailable::on_create() {
  setup(1, lexicon::text(lexicon::Text::wheel_unavailable_header),
        lexicon::text(lexicon::Text::wheel_unavailable_body), {255, 255, 255});
}

bool wheel_available(const rt::World& world) {
  return world.assets().sprites[common::spr_flavour_wheel_classic].frame_count > 0;
}

}  // namespace wheel
