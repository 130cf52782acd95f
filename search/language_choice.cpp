/*
 * Turns the lexicon's current language into an index, and records a different valid choice in both
 * the settings and the globals.
 */
#include "search/language_choice.h"

#include "common/globals.h"
#include "lexicon/language.h"

namespace search {

int language_on() {
  const lexicon::Language* l = lexicon::language();
  // A null language means English.
  return l ? l->index : lexicon::english;
}

void choose_language(rt::World& world, int index) {
  // Rejecting negatives first matters: cast to size_t below, -1 would become a huge subscript.
  if (index < 0 || index >= static_cast<int>(lexicon::languages.size()) || index == language_on())
    return;
  const std::string_view code = lexicon::languages[static_cast<std::size_t>(index)].code;
  world.settings().write_text(language_section, language_key, code);
  common::globals(world).language_wanted = code;
}

}  // namespace search
