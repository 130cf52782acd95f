/*
 * Reads a translation file into a Language, picks a language from a user's preferences, and swaps
 * English texts for translated ones. read_language cuts the text into lines and hands each "key =
 * value" to take, which files it by its section; it then builds a sorted index from English text
 * to translation and the sets of characters used. set_language makes one such Language the active
 * one, and shown looks texts up in its index. Labels, definitions and texts are held by position
 * in the nodes and texts tables, so those positions link the stages.
 */
#include "lexicon/language.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "lexicon/content.h"
#include "lexicon/texts.h"
#include "runtime/utf8.h"

namespace lexicon {

namespace {

// Null means English, with texts shown as they are. The Language is borrowed, not owned.
const Language* active = nullptr;

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // the bytes of non-ASCII text can be where char is signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // '\r' is cut only at the end, where a file with Windows line breaks leaves one on each line.
  // Without this a section's "]" would not be the last character, and values would end in '\r'.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A node by its name, or by its id ("105" for BLACKBERRY), as the browser's
// download names them, the smaller for it.
int node_place(std::string_view name) {
  // -1 marks text that cannot be an id and matches no node, as ids are 0 or more. The limit of
  // three characters keeps the number at 999 or below, so it cannot overflow.
  int id = name.empty() || name.size() > 3 ? -1 : 0;
  // "105" goes 0, 1, 10, 105. One character that is no digit turns id to -1, and the test id >= 0
  // keeps it there, so "1x5" does not end up as 5.
  for (char c : name) id = id >= 0 && c >= '0' && c <= '9' ? id * 10 + (c - '0') : -1;
  // What comes back is the position in nodes, not the id: "105" and "tree_0_1_0_blackberry" both
  // give 9. Positions index the labels and definitions of a Language.
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name || nodes[i].id == id) return static_cast<int>(i);
  return -1;
}

int text_place(std::string_view key) {
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (texts[i].key == key) return static_cast<int>(i);
  return -1;
}

// Adds the characters of s not yet in set.
void gather(std::string_view s, std::string& set) {
  // The set is a plain string of characters, each once, in the order first met: "BERRY" added to
  // an empty set gives "BERY". utf8_next moves i past the character it reads, which is why the
  // loop has no step of its own.
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t from = i;
    if (rt::utf8_next(s, i) < 0x20) continue;  // broken, or a line break: nothing drawn
    const std::string_view c = s.substr(from, i - from);
    // Searching for the character's whole byte sequence is enough: in UTF-8 no character's bytes
    // can match from the middle of another's.
    if (set.find(c) == std::string::npos) set += c;
  }
}

// Always returns false, so a caller can report and leave in one statement. error may be null when
// the reason is not wanted.
bool fail(std::string* error, int line, std::string_view why) {
  if (error) *error = "line " + std::to_string(line) + ": " + std::string(why);
  return false;
}

// One "key = value" line of a section into the language.
bool take(Language& out, std::string_view section, std::string_view key, std::string_view value,
          int line, std::string* error) {
  // An empty slot means "not given" from here on, both in the test for a key given twice and when
  // the index is built, so an empty value must not get through.
  if (value.empty()) return fail(error, line, "no text after '='");
  const auto set = [&](std::string& slot) {
    if (!slot.empty()) return fail(error, line, std::string(key) + " is given twice");
    slot = value;
    return true;
  };
  if (section == "language") {
    if (key != "name") return fail(error, line, "[language] holds only name");
    return set(out.own_name);
  }
  if (section == "labels" || section == "definitions") {
    const int at = node_place(key);
    if (at < 0) return fail(error, line, std::string(key) + " is no node");
    const Node& n = nodes[static_cast<std::size_t>(at)];
    // Only leaves have a definition in the lexicon, so one for a branch is refused with its line
    // number.
    if (section == "definitions" && n.kind != NodeKind::leaf)
      return fail(error, line, std::string(key) + " is a list: it has no definition");
    return set(section == "labels" ? out.labels[static_cast<std::size_t>(at)]
                                   : out.definitions[static_cast<std::size_t>(at)]);
  }
  if (section == "texts") {
    const int at = text_place(key);
    if (at < 0) return fail(error, line, std::string(key) + " is no text of the app");
    std::string& slot = out.texts[static_cast<std::size_t>(at)];
    // The test for a second entry has to come before the breaks are rewritten, as set both tests
    // the slot and fills it.
    if (!set(slot)) return false;
    // A text of several lines (the desktop's --help) writes its breaks as \n.
    std::string lines;
    for (std::size_t i = 0; i < slot.size(); ++i) {
      // Only a backslash followed by n becomes a break, and both characters are then passed over.
      // Any other backslash stays as written, one at the very end included, which the bound on i +
      // 1 keeps from reading past the slot.
      const bool br = slot[i] == '\\' && i + 1 < slot.size() && slot[i + 1] == 'n';
      lines += br ? '\n' : slot[i];
      i += br ? 1 : 0;
    }
    slot = std::move(lines);
    return true;
  }
  if (section == "words") {
    LanguageWord w{std::string(key), {}};
    for (std::size_t i = 0; i < value.size();) {
      // After the last name find gives npos, which min turns into the value's size; i then lands
      // one past it and the loop ends. Two spaces in a row give an empty name, which is skipped.
      const std::size_t end = std::min(value.find(' ', i), value.size());
      const std::string_view name = value.substr(i, end - i);
      i = end + 1;
      if (name.empty()) continue;
      const int at = node_place(name);
      if (at < 0) return fail(error, line, std::string(name) + " is no node");
      // Unlike labels and definitions, words keep node ids, not positions, in the order the file
      // gives them.
      w.nodes.push_back(nodes[static_cast<std::size_t>(at)].id);
    }
    for (const LanguageWord& other : out.words)
      if (other.words == w.words) return fail(error, line, std::string(key) + " is given twice");
    out.words.push_back(std::move(w));
    return true;
  }
  // An unknown section is refused at its first key, not at its heading, so an empty one passes
  // unnoticed.
  return fail(error, line, "not in a section the app reads");
}

}  // namespace

std::string_view language_names() {
  // The names are joined once, with nothing between them, and kept in a static string so that the
  // returned view stays valid.
  static const std::string names = [] {
    std::string all;
    for (const LanguageInfo& l : languages) all += l.own_name;
    return all;
  }();
  return names;
}

// The match minds case: "zh-Hans" is found only in that spelling, which is why pick_language,
// working on lower-cased tags, passes the code as a literal.
int language_index(std::string_view code) {
  for (std::size_t i = 0; i < languages.size(); ++i)
    if (languages[i].code == code) return static_cast<int>(i);
  return -1;
}

// Goes through the tags in order of preference and returns the index for the first that leads to a
// language in the table, or english if none does, an empty list included.
int pick_language(std::span<const std::string_view> preferred) {
  for (std::string_view tag : preferred) {
    const std::string t = lower(tag);
    // "fr-CA" gives "fr"; a tag with no separator is kept whole, as npos makes substr take
    // everything. The view leads into t, so it is good for this turn of the loop only.
    const std::string_view main = std::string_view(t).substr(0, t.find_first_of("-_"));
    if (main == "zh") {
      const bool traditional =
          t.find("hant") != std::string::npos || t.find("-tw") != std::string::npos ||
          t.find("-hk") != std::string::npos || t.find("-mo") != std::string::npos;
      // Simplified Chinese is the only script offered here. "zh" and "zh-CN" get it, and so does
      // "zh-Hans-HK", as a named script outweighs the region. "zh-TW" and "zh-Hant" do not: the
      // loop moves on to the reader's next preference.
      if (!traditional || t.find("hans") != std::string::npos) return language_index("zh-Hans");
      continue;
    }
    // Any Portuguese, "pt-PT" included, gets the Brazilian texts. The loop below compares bare
    // language codes, so it could never match "pt-BR" itself.
    if (main == "pt") return language_index("pt-BR");
    if (main == "in") return language_index("id");  // the old tag for Indonesian
    for (std::size_t i = 0; i < languages.size(); ++i)
      if (languages[i].code == main) return static_cast<int>(i);
  }
  return english;
}

// Stops at the first bad line and returns nothing, so a caller gets a whole Language or none.
// Entries that are missing are no error; their English is shown instead.
std::optional<Language> read_language(std::string_view code, std::string_view text,
                                      std::string* error) {
  Language out;
  out.index = language_index(code);
  if (out.index < 0) {
    if (error) *error = std::string(code) + " is not a language the app has";
    return std::nullopt;
  }
  // All slots are made before the first line is read, one for each node or text, at the same
  // position. The index built below points at these strings, so the vectors must not change size
  // afterwards.
  out.labels.resize(nodes.size());
  out.definitions.resize(nodes.size());
  out.texts.resize(texts.size());
  std::string section;
  int line = 0;
  for (std::size_t at = 0; at < text.size();) {
    // A last line without a line break still counts, since min puts its end at the end of the
    // text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view l = trim(text.substr(at, end - at));
    at = end + 1;
    // Counted before blank lines and comments are skipped, so that the number in an error is the
    // line as an editor shows it.
    ++line;
    // A UTF-8 byte order mark would otherwise stick to the first line and hide its '[' or ';'. The
    // second trim takes off spaces that stood behind the mark.
    if (line == 1 && l.substr(0, 3) == "\xEF\xBB\xBF") l = trim(l.substr(3));
    if (l.empty() || l.front() == ';') continue;
    if (l.front() == '[') {
      // A lone "[" fails here, as its last character is no ']'. Past this test the line has at
      // least two characters, so size() - 2 cannot wrap round.
      if (l.back() != ']') return fail(error, line, "a section's name ends with ']'"), std::nullopt;
      section = trim(l.substr(1, l.size() - 2));
      continue;
    }
    // The line splits at its first '=', so a value may contain more of them but a key cannot.
    const std::size_t eq = l.find('=');
    if (eq == std::string_view::npos || section.empty())
      return fail(error, line, "not a 'key = value' line of a section"), std::nullopt;
    if (!take(out, section, trim(l.substr(0, eq)), trim(l.substr(eq + 1)), line, error))
      return std::nullopt;
  }
  // Without a [language] name (the browser's download), the name it has.
  if (out.own_name.empty()) out.own_name = languages[static_cast<std::size_t>(out.index)].own_name;
  // Only entries that were given join the index and the character sets. One left out has no index
  // entry, and shown falls back to its English.
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (!out.labels[i].empty()) {
      // The key views the English in nodes and the value points at the string in out, so nothing
      // is copied, and the entry is good only while that string stays where it is.
      out.by_english.emplace_back(nodes[i].label, &out.labels[i]);
      gather(out.labels[i], out.characters);
      gather(out.labels[i], out.label_characters);
    }
    if (!out.definitions[i].empty()) {
      out.by_english.emplace_back(nodes[i].definition, &out.definitions[i]);
      gather(out.definitions[i], out.characters);
    }
  }
  for (std::size_t i = 0; i < texts.size(); ++i)
    if (!out.texts[i].empty()) {
      out.by_english.emplace_back(texts[i].english, &out.texts[i]);
      gather(out.texts[i], out.characters);
    }
  // A label given twice in English (FLORAL) keeps its first node's
  // translation: the labels lie in the nodes' order.
  std::sort(out.by_english.begin(), out.by_english.end(), [](const auto& a, const auto& b) {
    // Entries with equal English are ordered by address, which within one vector is the order of
    // positions: FLORAL lies at 1 and 3, so the translation at 1 comes first. std::less is used
    // since < on pointers into different arrays has no specified result.
    return a.first != b.first ? a.first < b.first : std::less<>()(a.second, b.second);
  });
  // unique drops all but the first of neighbours with the same English, so it relies on the sort
  // just done. shown relies on that order too, for its binary search.
  out.by_english.erase(std::unique(out.by_english.begin(), out.by_english.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       out.by_english.end());
  for (const LanguageWord& w : out.words) gather(w.words, out.characters);
  gather(out.own_name, out.characters);
  // Starts from the label characters, which are complete only once the loop over nodes has run.
  out.header_characters = out.label_characters;
  // The Text value is used as a position in out.texts, so the enum and the texts table must keep
  // the same order. A text with no translation is empty and adds nothing.
  for (Text t : {Text::disclaimer_header, Text::whats_new_header, Text::wheel_unavailable_header})
    gather(out.texts[static_cast<std::size_t>(t)], out.header_characters);
  out.bold_characters = out.label_characters;
  for (const LanguageWord& w : out.words) gather(w.words, out.bold_characters);
  // Apart from labels, words and the language's own name, only the texts listed here bring
  // characters into the bold set; a text left off the list adds none, even though characters has
  // them.
  for (Text t : {Text::start, Text::home, Text::disclaimer_header, Text::whats_new_header,
                 Text::wheel_unavailable_header, Text::find_a_flavour, Text::like, Text::language,
                 Text::showing_results_for, Text::result_like})
    gather(out.texts[static_cast<std::size_t>(t)], out.bold_characters);
  gather(out.own_name, out.bold_characters);
  // Moving out into the result hands over the vectors' storage, so the pointers in by_english
  // still lead to the same strings. A memberwise copy of a Language would instead point into the
  // one it was copied from.
  return out;
}

// Only the pointer is kept, so the Language must stay alive and unchanged while it is active. Null
// goes back to English.
void set_language(const Language* language) { active = language; }
const Language* language() { return active; }

// The whole text is the key and must match exactly, so a sentence put together from pieces is not
// found and comes back as it went in. The result is a view, either of the caller's own text or of
// a string in the active Language, and lasts no longer than that.
std::string_view shown(std::string_view english_text) {
  if (!active) return english_text;
  const auto& m = active->by_english;
  const auto it = std::lower_bound(m.begin(), m.end(), english_text,
                                   [](const auto& e, std::string_view t) { return e.first < t; });
  // lower_bound gives the first entry not less than the text, which may be a different one or the
  // end, so equality is tested before the translation is used.
  return it == m.end() || it->first != english_text ? english_text : std::string_view(*it->second);
}

}  // namespace lexicon
