/*
 * Turns a link into a Place and a Place back into a link. place_at strips the optional prefix,
 * splits the rest at the first '?' and tries the two fixed levels before it decodes the path and
 * looks it up in the tree; a failure at any step gives a default Place, the root. append_address
 * goes the other way, and address_of wraps it with a string of its own.
 */
#include "app/address.h"

#include <optional>

#include "runtime/utf8.h"
#include "tree/node_path.h"

namespace app {

namespace {

constexpr std::string_view wheel_level = "wheel", search_level = "search";
constexpr std::size_t address_limit = 4096;  // longer is no link of ours

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX escapes (and '+' as a space, in a query); nullopt for a broken escape.
std::optional<std::string> percent_decoded(std::string_view s, bool plus_is_space) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+' && plus_is_space) {
      out += ' ';
    } else if (s[i] == '%') {
      // The second digit sits at i + 2, which must lie inside s: "%41" has size 3 and gives 4 * 16
      // + 1 = 65, 'A', while "%4" has size 2 and is refused.
      if (i + 2 >= s.size()) return std::nullopt;
      const int hi = hex_digit(s[i + 1]), lo = hex_digit(s[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The search's text from a query string "q=...&...": the first q's value.
std::optional<std::string> query_text(std::string_view query) {
  // Each turn takes one pair off the front: "a=1&q=lemon" drops "a=1", then returns "lemon". A
  // bare "q", or no q at all, gives an empty text rather than nullopt, so the address still names
  // the search.
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.substr(0, 2) == "q=") return percent_decoded(pair.substr(2), true);
    if (pair == "q") return std::string();
  }
  return std::string();
}

// Every character whole, and none of them NUL.
bool valid_utf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();)
    if (rt::utf8_next(s, i) == 0) return false;
  return true;
}

// What goes into a link as it is. '+' and '%' are left out, so a typed one leaves as %2B or %25
// and is not read back as a space or an escape.
bool unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

Place place_at(std::string_view address) {
  if (address.size() > address_limit) return {};
  if (!address.empty() && address.front() == '#') address.remove_prefix(1);
  if (!address.empty() && address.front() == '/') address.remove_prefix(1);
  const std::size_t question = address.find('?');
  const std::string_view path = address.substr(0, question);
  // Compared before any decoding, so an escaped spelling such as "%77heel" goes to the tree lookup
  // instead.
  if (path == wheel_level || path == "wheel/") return {Place::Kind::wheel, -1, {}};
  if (path == search_level || path == "search/") {
    std::optional<std::string> text = question == std::string_view::npos
                                          ? std::string()
                                          : query_text(address.substr(question + 1));
    if (!text || !valid_utf8(*text)) return {};
    return {Place::Kind::search, -1, std::move(*text)};
  }
  const std::optional<std::string> decoded = percent_decoded(path, false);
  if (!decoded) return {};
  const lexicon::Node* node = tree::node_at_path(*decoded);
  // The root's own node becomes the default Place, node -1, so that equal places compare equal.
  if (!node || node->id == lexicon::root_id) return {};
  return {Place::Kind::tree, node->id, {}};
}

std::string address_of(const Place& place) {
  std::string out;
  append_address(place, out);
  return out;
}

void append_address(const Place& place, std::string& out) {
  switch (place.kind) {
    case Place::Kind::wheel:
      out += "/wheel";
      return;
    case Place::Kind::search: {
      out += "/search?q=";
      static constexpr char digits[] = "0123456789ABCDEF";
      for (const char c : place.query) {
        if (unreserved(c)) {
          out += c;
        } else {
          // Unsigned, because a char past 127 may be negative and would index outside digits; 0xC3
          // gives 12 and 3, "%C3".
          const auto b = static_cast<unsigned char>(c);
          out += '%';
          out += digits[b >> 4];
          out += digits[b & 15];
        }
      }
      return;
    }
    case Place::Kind::tree:
      break;
  }
  const lexicon::Node* node = lexicon::find_node(place.node);
  if (!node || node->id == lexicon::root_id) return;
  out += '/';
  tree::append_node_path(*node, out);
}

}  // namespace app
