/*
 * Finds a compiled-in file by scanning the table for an exact name match.
 */
#include "app/embedded.h"

namespace app {

std::span<const std::uint8_t> embedded(std::string_view name) {
  for (std::size_t i = 0; i < embedded_file_count; ++i)
    if (name == embedded_files[i].name) return {embedded_files[i].data, embedded_files[i].size};
  return {};
}

}  // namespace app
