#include "app/embedded.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

namespace {

struct Provided {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
// A provided file's bytes stay where they are as more arrive.
std::vector<std::unique_ptr<Provided>>& provided() {
  static std::vector<std::unique_ptr<Provided>> files;
  return files;
}

}  // namespace

void provide_file(std::string_view name, std::span<const std::uint8_t> bytes) {
  for (const auto& p : provided())
    if (p->name == name) {
      // Kept, not freed: fonts made from the old bytes may still be in use.
      p->name += '\0';
      break;
    }
  provided().push_back(
      std::make_unique<Provided>(Provided{std::string(name), {bytes.begin(), bytes.end()}}));
}

std::span<const std::uint8_t> embedded(std::string_view name) {
  for (auto it = provided().rbegin(); it != provided().rend(); ++it)
    if ((*it)->name == name) return (*it)->bytes;
  for (std::size_t i = 0; i < embedded_file_count; ++i)
    if (name == embedded_files[i].name) return {embedded_files[i].data, embedded_files[i].size};
  return {};
}

}  // namespace app
