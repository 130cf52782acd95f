#include "notices/whats_new.h"

#include "lexicon/texts.h"
#include "runtime/frame_clock.h"

namespace notices {

const std::string_view whats_new_body =
    lexicon::texts[static_cast<std::size_t>(lexicon::Text::whats_new_body)].english;

// One and a half seconds, counted while it is not set aside; the frame rate
// is even, so the count is whole.
void whats_new::on_create() {
  setup(rt::frames_per_second * 3 / 2, lexicon::text(lexicon::Text::whats_new_header),
        lexicon::text(lexicon::Text::whats_new_body), {245, 195, 20});
}

}  // namespace notices
