// The address of each of the app's screens, as a link names it (the web
// app's address after its '#', the desktop's --open): "/fruity/berry/blackberry"
// a list or a card (tree/node_path.h), "/wheel" the wheel, "/search?q=lemon"
// the search with what is typed in it. The root's address is empty. An
// address that names no screen, or that is not well formed, is the root's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

struct Place {
  enum class Kind : std::uint8_t { tree, wheel, search };
  Kind kind = Kind::tree;
  int node = -1;      // tree: the list's or card's node id; -1 the root
  std::string query;  // search: what is typed, UTF-8

  bool operator==(const Place&) const = default;
};

// What an address names. A leading '#' and '/' are optional; the search's
// text is percent-encoded ('+' is a space), as a browser leaves it.
Place place_at(std::string_view address);
// The address of a place, in the one form that place_at reads back to it.
std::string address_of(const Place& place);
// The same, appended to out: no allocation once out has the room.
void append_address(const Place& place, std::string& out);

}  // namespace app
