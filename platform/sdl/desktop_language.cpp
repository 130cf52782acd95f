/*
 * Picks a language code and switches the app's texts to it. choose_language() tries its sources in
 * order and returns at the first that settles the matter; use_language() then loads that code's
 * text, or falls back to English and reports why.
 */
#include "platform/sdl/desktop_language.h"

#include <SDL.h>

#include <vector>

#include "app/embedded_language.h"
#include "lexicon/language.h"
#include "platform/sdl/settings_file.h"
#include "runtime/ini.h"

namespace sdl {

namespace {

// Where the choice is kept, beside the release marker.
constexpr std::string_view section = "language", key = "code";

// A code the app lacks counts as no choice, so the caller moves on to its next source.
std::optional<std::string> chosen_in(std::string_view text) {
  if (!rt::ini_is_text(text)) return std::nullopt;
  const auto value = rt::ini_read_value(text, section, key);
  if (!value || lexicon::language_index(*value) < 0) return std::nullopt;
  return std::string(*value);
}

// SDL's preferred locales as language tags, best first.
std::vector<std::string> system_languages() {
  std::vector<std::string> tags;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  // The list ends at an entry with a null language, and may itself be null. "pt" with country "BR"
  // becomes "pt-BR".
  for (const SDL_Locale* l = locales; l && l->language; ++l) {
    std::string tag = l->language;
    if (l->country) tag.append("-").append(l->country);
    tags.push_back(std::move(tag));
  }
  SDL_free(locales);
  return tags;
}

}  // namespace

std::string choose_language(const LanguageChoice& choice) {
  const auto code = [](int i) {
    return std::string(lexicon::languages[static_cast<std::size_t>(i)].code);
  };
  // A replay returns here, so neither this machine's settings file nor its locales can change it.
  if (choice.replay) return choice.settings ? chosen_in(*choice.settings).value_or("en") : "en";
  // Returned unchecked; use_language() rejects an unknown code.
  if (!choice.asked.empty()) return std::string(choice.asked);
  FileSettings file(choice.settings_path);
  const rt::SettingsBytes stored = file.load();
  if (stored.status == rt::SettingsBytes::Status::ok)
    if (auto kept = chosen_in(stored.bytes)) return *kept;
  const std::vector<std::string> tags = system_languages();
  const std::vector<std::string_view> views(tags.begin(), tags.end());
  return code(lexicon::pick_language(views));
}

bool use_language(std::string_view code, std::string* why) {
  const int index = lexicon::language_index(code);
  if (index < 0) {
    if (why) {
      *why = code;
      *why += " is not a language the app has";
    }
    lexicon::set_language(nullptr);
    return false;
  }
  const lexicon::Language* language = app::embedded_language(index, why);
  lexicon::set_language(language);
  // English succeeds even with a null language.
  return index == lexicon::english || language;
}

}  // namespace sdl
