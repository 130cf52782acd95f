/*
 * Fills in the launch notice: on_create hands its text and delay to the base's setup, whose timer
 * later opens it.
 */
#include "notices/disclaimer.h"

#include "runtime/frame_clock.h"

namespace notices {

const std::string_view disclaimer_body =
    "Flavour names and their grouping follow the Coffee Taster's Flavor Wheel of the Specialty "
    "Coffee Association and World Coffee Research, and the World Coffee Research Sensory Lexicon, "
    "both at worldcoffeeresearch.org. Definitions, colours and art are our own. Privacy: this app "
    "collects nothing and sends nothing, to us or to anyone; see privacy.html.";

// It opens a second after the launch.
void disclaimer::on_create() {
  setup(rt::frames_per_second, "DISCLAIMER", disclaimer_body, {255, 255, 255});
  // Must match words of the body exactly, because the link's box is found by searching for them;
  // without a match the box is empty.
  v_link_text = "privacy.html";
  v_link_page = "privacy.html";
}

}  // namespace notices
