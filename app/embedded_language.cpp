/*
 * Finds a language's embedded file by its code, parses it on first use and hands out the same
 * object from then on.
 */
#include "app/embedded_language.h"

#include <memory>
#include <vector>

#include "app/embedded.h"

namespace app {

const lexicon::Language* embedded_language(int index, std::string* why) {
  // Held by pointer, so a Language stays put as the vector grows. Failures are not kept: a later
  // call looks for the file again, and succeeds once provide_file has supplied it.
  static std::vector<std::unique_ptr<lexicon::Language>> read;
  if (index <= lexicon::english || index >= static_cast<int>(lexicon::languages.size()))
    return nullptr;
  for (const auto& l : read)
    if (l->index == index) return l.get();
  const std::string_view code = lexicon::languages[static_cast<std::size_t>(index)].code;
  const std::string file = std::string("lang-").append(code).append(".ini");
  const auto bytes = embedded(file);
  std::string error = "not in this build";
  auto language =
      bytes.empty()
          ? std::nullopt
          : lexicon::read_language(
                code, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, &error);
  if (!language) {
    if (why) why->assign(file).append(": ").append(error);
    return nullptr;
  }
  return read.emplace_back(std::make_unique<lexicon::Language>(std::move(*language))).get();
}

}  // namespace app
