// The app's own pages as files for the system's browser to open (the
// privacy policy, from the disclaimer's link): written whole into the app's
// folder, replacing whatever link stands in the page's place rather than
// writing where it leads, and named by a file:// address.
#pragma once
#include <string>
#include <string_view>

namespace sdl {

// Writes bytes as the file at path: a new file beside it (never opened
// through a link), written whole, then renamed onto path, which replaces a
// file or a link standing there and never what a link leads to. False, with
// the reason in plain words in `why`, when a folder, a pipe or anything else
// but a file or a link stands at path, or the folder cannot be written;
// nothing at path changes then.
bool write_page(const std::string& path, std::string_view bytes, std::string& why);

// The file:// address of an absolute path: every byte but '/' and the
// characters RFC 3986 leaves unreserved percent-encoded, so that a '#', '?',
// '%' or space in a folder's name is part of the path, not of the address.
std::string file_url(std::string_view path);

}  // namespace sdl
