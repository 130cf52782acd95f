// The language the desktop app speaks this launch, chosen before its art and
// fonts are made: a replay speaks its own settings' language (English when
// they choose none, as it was recorded), a launch with --language the one it
// names, otherwise the settings file's choice, then the system's preferred
// languages as SDL lists them, then English.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sdl {

struct LanguageChoice {
  std::optional<std::string> settings;  // a replay's own settings text, when it has one
  bool replay = false;
  std::string_view asked;  // --language's code, or empty
  std::string settings_path;
};

// The code of the language chosen ("de", or "en").
std::string choose_language(const LanguageChoice& choice);

// Turns the language of this code on (lexicon::set_language): its embedded
// text read once, kept for the app's run. English turns every other off.
// False, with why, when the code is no language the app has or its text
// cannot be read: the app then speaks English.
bool use_language(std::string_view code, std::string* why = nullptr);

}  // namespace sdl
