// The app's language, as the search screen offers it while its field is
// empty: a button under the hint names the language on and opens the list
// of all of them, each in its own name; choosing another keeps it in the
// settings beside the release marker and asks the host to start the app
// again in it (its fonts are made for a language).
#pragma once
#include "runtime/world.h"

namespace search {

// Where the settings keep the choice: [language] code = es.
inline constexpr std::string_view language_section = "language", language_key = "code";

// The language on, by its place in lexicon::languages.
int language_on();

// Chooses the language at this place: kept, and asked of the host
// (Globals::language_wanted). The one on already changes nothing.
void choose_language(rt::World& world, int index);

}  // namespace search
