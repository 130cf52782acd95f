// The languages the app speaks. English is the lexicon's own (content.cpp);
// each other language is a text of its own (languages/CODE.ini) that the app
// reads at run time: its labels and definitions by node, its everyday words,
// and the app's texts by key. What a screen shows goes through shown() or
// text(), which give the English unchanged while no other language is on.
#pragma once
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lexicon {

enum class Script { latin, japanese, korean, chinese };

struct LanguageInfo {
  std::string_view code;      // the language tag: "en", "pt-BR", "zh-Hans"
  std::string_view own_name;  // as its readers name it: "Español", "日本語"
  Script script;
};

inline constexpr std::array<LanguageInfo, 11> languages{{
    {"en", "English", Script::latin},
    {"es", "Español", Script::latin},
    {"pt-BR", "Português (Brasil)", Script::latin},
    {"fr", "Français", Script::latin},
    {"de", "Deutsch", Script::latin},
    {"it", "Italiano", Script::latin},
    {"id", "Bahasa Indonesia", Script::latin},
    {"vi", "Tiếng Việt", Script::latin},
    {"ja", "日本語", Script::japanese},
    {"ko", "한국어", Script::korean},
    {"zh-Hans", "简体中文", Script::chinese},
}};
inline constexpr int english = 0;

// Every language's own name, one after another: the characters the list
// that chooses one draws.
std::string_view language_names();

// The language of this code ("pt-BR"), or -1.
int language_index(std::string_view code);
// The first of the reader's preferred languages (language tags, best first,
// as a browser or the system lists them: "pt-BR", "de-AT", "zh-CN") that the
// app speaks; English when none is. "pt" is Brazil's Portuguese; Chinese is
// the simplified script's unless the tag asks for the traditional one.
int pick_language(std::span<const std::string_view> preferred);

// An everyday word of a language, and the nodes it points at, nearest first.
struct LanguageWord {
  std::string words;
  std::vector<int> nodes;  // node ids
};

// A language as its text gives it. It is not copied: what it maps its
// English to are its own strings.
struct Language {
  Language() = default;
  Language(Language&&) = default;
  Language& operator=(Language&&) = default;
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  int index = english;  // in languages
  std::string own_name;
  std::vector<std::string> labels;       // by the node's place in nodes
  std::vector<std::string> definitions;  // by the node's place; empty for branches
  std::vector<std::string> texts;        // by Text (texts.h)
  std::vector<LanguageWord> words;
  // Every English text the screens show, to its translation here, sorted
  // by the English.
  std::vector<std::pair<std::string_view, const std::string*>> by_english;
  // Every character its texts use, once, in the order first used (UTF-8):
  // what its fonts must hold.
  std::string characters;
  // Just those of its labels, for the wheel's names.
  std::string label_characters;
  // Those of what the faces other than the body's draw: labels, headers,
  // everyday words (what is typed), the breadcrumb's and the search's own
  // words.
  std::string bold_characters;
  // Those of labels and headers alone: what the headers' face draws.
  std::string header_characters;
};

// Reads a language's text. Returns nothing, with the first fault and its
// line in error, when the text is not one: a code that is no language the
// app has, a line that is not "key = value" in a section, a key no node or
// text has, or one given twice. A node or text it leaves out stays in
// English; without a [language] name it has its name in languages.
std::optional<Language> read_language(std::string_view code, std::string_view text,
                                      std::string* error = nullptr);

// The language the screens show: nullptr for English. The language must
// outlive its use: what the screens keep points into it.
void set_language(const Language* language);
const Language* language();

// What the screens show for an English label or definition of the lexicon:
// its translation in the language on, or the English itself.
std::string_view shown(std::string_view english_text);

}  // namespace lexicon
