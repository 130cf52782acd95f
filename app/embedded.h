// Files compiled into the app (sprite images, fonts), looked up by name.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace app {

struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};

extern const EmbeddedFile embedded_files[];
extern const std::size_t embedded_file_count;

// The bytes of the named file; empty when there is none. A file the host
// provided wins over one built in.
std::span<const std::uint8_t> embedded(std::string_view name);

// A file the host fetched for the app (the browser's download of a
// language's text and letters), looked up by embedded() from then on and
// kept for the app's run. A second one of a name replaces the first.
void provide_file(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace app
