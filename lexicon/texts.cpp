/*
 * Holds the app's own texts in English and hands each one out in the language that is on. Callers
 * name a text by its Text value, which text() uses as an index both into the language's
 * translations and into the English table, so the two must run in the same order. A text with a
 * gap then goes through fill(), which builds a new string and leaves the template as it was. The
 * language is looked up afresh at each call of text(), so a change shows from the next call on,
 * while strings already filled keep their old wording.
 */
#include "lexicon/texts.h"

#include "lexicon/language.h"

namespace lexicon {

// The entries stand in the order of Text, because text() finds one by its number: swapping two
// here would show each under the other's id, and the compiler would not object. An entry too many
// fails to compile, but one too few leaves the last with an empty key and empty English. The table
// is constant-initialised, so globals in other files, such as disclaimer_body, can read it at
// start-up whatever order the files are initialised in.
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
    {"leads_list", "Opens a list"},
    {"leads_definition", "Opens its definition"},
    {"leads_screen", "Switches screen"},
    {"leads_page", "Opens the page beside the app"},
    {"wheel_keys", "The arrow keys turn it; Home sets it upright"},
    {"its_categories", "Its categories"},
    {"close", "Close"},
    {"share_link", "Share a link to {}"},
    {"link_copied", "Link copied"},
    {"link_not_copied", "The link could not be copied"},
    {"new_version", "A new version is ready:"},
    {"reload", "Reload"},
    {"not_now", "Not now"},
    {"try_again", "Try again"},
    {"canvas_label", "Flavour Tree, a reference of coffee flavours; its buttons and texts follow"},
    {"failed_download",
     "Flavour Tree could not download its files. Check the connection, then try again."},
    {"failed_damaged",
     "Flavour Tree's files arrived damaged, or this browser cannot run them. Try again; if it "
     "happens again, update the browser."},
    {"failed_refused", "Flavour Tree could not prepare its pictures and lettering. Try again."},
    {"failed_no_webgl",
     "This browser cannot draw Flavour Tree: it needs WebGL 2, which is switched off or missing "
     "here. Try again, or open the app in another browser."},
    {"failed_lost_context",
     "Flavour Tree lost the use of the graphics hardware and it did not come back. Reload to "
     "carry on."},
    {"failed_other", "Flavour Tree stopped because something went wrong. Try again."},
    {"failed_mixed",
     "Flavour Tree was updated while it loaded. Try again to load the new version."},
    {"app_closed", "Flavour Tree has closed. Tap to open it again."},
    {"one_item", "1 item"},
    {"items", "{} items"},
    {"desktop_help",
     "Flavour Tree, a pocket reference of coffee flavour attributes: browse the\n"
     "lexicon as lists down to a card per attribute, or turn the classic wheel.\n"
     "\n"
     "Tap or click to open; drag to scroll or turn the wheel. Backspace goes up\n"
     "one level and, on the first list or in the wheel, closes the app.\n"
     "\n"
     "On a landscape monitor the app shows a phone-shaped window emulating a\n"
     "1080x1920 display; FLAVOUR_TREE_DISPLAY=WIDTHxHEIGHT picks another portrait\n"
     "phone (320 to 16384 px). Settings: settings.ini in ~/.local/share/flavour-tree/.\n"
     "--reduced-motion stills the drifting, bubbling backdrop.\n"
     "\n"
     "--open SCREEN opens the app at a screen, named by its path as the web app's\n"
     "links name it: --open fruity/berry/blackberry is BLACKBERRY's card (each\n"
     "level's name in lower case, other characters as -: sour-fermented), --open\n"
     "wheel the wheel, --open 'search?q=lemon' the search for lemon.\n"
     "\n"
     "For developers: --record FILE writes the session (the launch and every\n"
     "input, frame by frame) to FILE when the app ends; --replay FILE runs a\n"
     "recorded session's frames again, on its own display and settings (yours\n"
     "are left alone), then the app is live. docs/sessions.md has the format.\n"},
}};

// The id must name a real text: Text::count is one past the table's end. The view returned points
// at a literal or into the Language's own string, so a translated one lasts only while that string
// does.
std::string_view text(Text id) {
  const auto i = static_cast<std::size_t>(id);
  const Language* l = language();
  // A list shorter than the table is allowed: with 10 translations, index 10 and up give the
  // English. An empty entry within the list gives the English for that text alone.
  return l && i < l->texts.size() && !l->texts[i].empty() ? std::string_view(l->texts[i])
                                                          : texts[i].english;
}

std::string fill(std::string_view text, std::string_view word) {
  // Only the first "{}" is filled; any later one stays, which the two-word form relies on.
  const std::size_t at = text.find("{}");
  if (at == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, at));
  out += word;
  // When "{}" ends the text, at + 2 equals its size and substr gives an empty view instead of
  // throwing: in "like {}" the gap is at 5 of 7 characters.
  out += text.substr(at + 2);
  return out;
}

std::string fill(std::string_view text, std::string_view first, std::string_view second) {
  const std::string once = fill(text, first);
  const std::size_t after = text.find("{}");
  if (after == std::string_view::npos) return once;
  // The second "{}" is looked for after the first word, which may hold one.
  const std::size_t at = once.find("{}", after + first.size());
  // With a single gap the first word fills it and the second is dropped: "like {}" with "lemon"
  // and "lime" gives "like lemon".
  if (at == std::string::npos) return once;
  return once.substr(0, at) + std::string(second) + once.substr(at + 2);
}

}  // namespace lexicon
