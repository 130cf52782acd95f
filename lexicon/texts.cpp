#include "lexicon/texts.h"

#include "lexicon/language.h"

namespace lexicon {

const std::array<TextDef, text_count> texts{{
    {"start", "START"},
    {"home", "Home"},
    {"disclaimer_header", "DISCLAIMER"},
    {"disclaimer_body",
     "Flavour names and their grouping follow the Coffee Taster's Flavor Wheel of the Specialty "
     "Coffee Association and World Coffee Research, and the World Coffee Research Sensory "
     "Lexicon, both at worldcoffeeresearch.org. Definitions, colours and art are our own. "
     "Privacy: this app collects nothing and sends nothing, to us or to anyone; see "
     "privacy.html."},
    {"whats_new_header", "WHAT'S NEW"},
    {"whats_new_body",
     "We have returned the original flavour wheel to be used alongside the new tree. Access the "
     "wheel by pressing on the arrow button which is available on the side of the screen. We "
     "hope you enjoy the update! # # # #Regards, Tessivane Team."},
    {"wheel_unavailable_header", "WHEEL UNAVAILABLE"},
    {"wheel_unavailable_body",
     "The flavour wheel could not be loaded, so it is not available this time. The lists work "
     "as usual. Reload the app to try the wheel again."},
    {"flavour_wheel", "Flavour wheel"},
    {"wheel_image", "Flavour wheel: the whole lexicon on one disc"},
    {"back_to_lists", "Back to the lists"},
    {"search_flavours", "Search flavours"},
    {"search", "Search"},
    {"find_a_flavour", "Find a flavour"},
    {"results", "Results"},
    {"close_search", "Close the search"},
    {"no_match", "No flavour matches that."},
    {"search_hint", "Type a flavour's name, or an everyday word such as smoke, toast or wine."},
    {"showing_results_for", "Showing results for {}"},
    {"like", "like {}"},
    {"result_like", "{} \u2014 like {}"},
    {"breadcrumb", "Breadcrumb"},
    {"up_to", "Up to {}"},
    {"up_a_level", "Up a level"},
    {"language", "Language"},
    {"choose_language", "Choose the app's language"},
}};

std::string_view text(Text id) {
  const auto i = static_cast<std::size_t>(id);
  const Language* l = language();
  return l && i < l->texts.size() && !l->texts[i].empty() ? std::string_view(l->texts[i])
                                                           : texts[i].english;
}

std::string fill(std::string_view text, std::string_view word) {
  const std::size_t at = text.find("{}");
  if (at == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, at));
  out += word;
  out += text.substr(at + 2);
  return out;
}

std::string fill(std::string_view text, std::string_view first, std::string_view second) {
  const std::string once = fill(text, first);
  const std::size_t after = text.find("{}");
  if (after == std::string_view::npos) return once;
  // The second "{}" is looked for after the first word, which may hold one.
  const std::size_t at = once.find("{}", after + first.size());
  if (at == std::string::npos) return once;
  return once.substr(0, at) + std::string(second) + once.substr(at + 2);
}

}  // namespace lexicon
