// The app's own texts, beside the lexicon's: what its notices, breadcrumb,
// search and screen reader say. Each has a key, by which a language's text
// gives its translation, and its English. A text with "{}" takes a word in
// that place (fill()).
#pragma once
#include <array>
#include <string>
#include <string_view>

namespace lexicon {

enum class Text : int {
  start,
  home,
  disclaimer_header,
  disclaimer_body,
  whats_new_header,
  whats_new_body,
  wheel_unavailable_header,
  wheel_unavailable_body,
  flavour_wheel,
  wheel_image,
  back_to_lists,
  search_flavours,
  search,
  find_a_flavour,
  results,
  close_search,
  no_match,
  search_hint,
  showing_results_for,
  like,
  result_like,
  breadcrumb,
  up_to,
  up_a_level,
  language,
  choose_language,
  // Said by the hosts: the screen reader's hints, the web page and the
  // desktop's --help.
  leads_list,
  leads_definition,
  leads_screen,
  leads_page,
  wheel_keys,
  its_categories,
  close,
  share_link,
  link_copied,
  link_not_copied,
  new_version,
  reload,
  not_now,
  try_again,
  canvas_label,
  failed_download,
  failed_damaged,
  failed_refused,
  failed_no_webgl,
  failed_lost_context,
  failed_other,
  failed_mixed,
  app_closed,
  one_item,
  items,
  desktop_help,
  count
};
inline constexpr int text_count = static_cast<int>(Text::count);

struct TextDef {
  std::string_view key;
  std::string_view english;
};
extern const std::array<TextDef, text_count> texts;

// The text in the language on (language.h), or its English.
std::string_view text(Text id);
// A text with its "{}" replaced by word; the text itself when it has none.
std::string fill(std::string_view text, std::string_view word);
// The same, with its two "{}" replaced by first and second, in that order.
std::string fill(std::string_view text, std::string_view first, std::string_view second);

}  // namespace lexicon
