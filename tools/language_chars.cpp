// Readies a language's text for the browser: the characters beyond ASCII
// it uses, for cutting the faces the browser downloads with it down to them
// (every one, for the body's face; those the other faces draw: labels,
// headers and what is typed; those of labels and headers alone), and the
// text itself as the browser reads it: its nodes by id, without what the
// browser never shows (the desktop's --help, comments).
//
//   ft_language_chars CODE TEXT ALL_OUT BOLD_OUT HEADER_OUT WEB_TEXT_OUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "lexicon/content.h"
#include "lexicon/language.h"
#include "lexicon/texts.h"

namespace {

std::string beyond_ascii(const std::string& chars) {
  std::string out;
  for (char c : chars)
    if (static_cast<unsigned char>(c) >= 0x80) out += c;
  return out;
}

bool write(const char* path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out.flush());
}

// The language as a text read_language reads back the same, its nodes by id.
std::string web_text(const lexicon::Language& l) {
  std::string out;
  const auto line = [&](std::string_view key, std::string_view value) {
    out.append(key).append("=").append(value).append("\n");
  };
  const auto id = [](int node) { return std::to_string(node); };
  out.append("[labels]\n");  // its name is the app's own for it
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
    if (!l.labels[i].empty()) line(id(lexicon::nodes[i].id), l.labels[i]);
  out.append("[definitions]\n");
  for (std::size_t i = 0; i < lexicon::nodes.size(); ++i)
    if (!l.definitions[i].empty()) line(id(lexicon::nodes[i].id), l.definitions[i]);
  out.append("[words]\n");
  for (const lexicon::LanguageWord& w : l.words) {
    std::string targets;
    for (const int node : w.nodes) targets.append(targets.empty() ? "" : " ").append(id(node));
    line(w.words, targets);
  }
  out.append("[texts]\n");
  for (std::size_t t = 0; t < lexicon::texts.size(); ++t)
    if (static_cast<lexicon::Text>(t) != lexicon::Text::desktop_help && !l.texts[t].empty())
      line(lexicon::texts[t].key, l.texts[t]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr,
                 "usage: ft_language_chars CODE TEXT ALL_OUT BOLD_OUT HEADER_OUT WEB_TEXT_OUT\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  const auto language = lexicon::read_language(argv[1], text, &error);
  if (!language) {
    std::fprintf(stderr, "ft_language_chars: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  // Multi-byte characters are whole: every byte from 0x80 up belongs to one.
  if (!write(argv[3], beyond_ascii(language->characters)) ||
      !write(argv[4], beyond_ascii(language->bold_characters)) ||
      !write(argv[5], beyond_ascii(language->header_characters)) ||
      !write(argv[6], web_text(*language))) {
    std::fprintf(stderr, "ft_language_chars: cannot write its characters\n");
    return 1;
  }
  return 0;
}
