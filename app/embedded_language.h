// A language's text as the build embedded it (lang-CODE.ini), read once and
// kept for the app's run: the screens keep views of its texts.
#pragma once
#include <string>

#include "lexicon/language.h"

namespace app {

// The language at this place in lexicon::languages; nullptr for English, or,
// with why, when its text is not embedded or cannot be read.
const lexicon::Language* embedded_language(int index, std::string* why = nullptr);

}  // namespace app
