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

// The bytes of the named file; empty when there is none.
std::span<const std::uint8_t> embedded(std::string_view name);

}  // namespace app
