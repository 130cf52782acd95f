/*
 * Fills the shared notice with the disclaimer's texts and link; its timing, sliding and closing
 * are left to notice.
 */
#include "notices/disclaimer.h"

#include "lexicon/texts.h"
#include "runtime/frame_clock.h"

namespace notices {

const std::string_view disclaimer_body =
    lexicon::texts[static_cast<std::size_t>(lexicon::Text::disclaimer_body)].english;

// It opens a second after the launch.
void disclaimer::on_create() {
  setup(rt::frames_per_second, lexicon::text(lexicon::Text::disclaimer_header),
        lexicon::text(lexicon::Text::disclaimer_body), {255, 255, 255});
  // on_link() looks for these words in the body as shown.
  v_link_text = "privacy.html";
  v_link_page = "privacy.html";
}

}  // namespace notices
