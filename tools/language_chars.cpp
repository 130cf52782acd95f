// Writes the characters beyond ASCII that a language's text uses, for
// cutting the faces the browser downloads with it down to them: every one
// (the body's face) and those the other faces draw (labels, headers, what is
// typed), as the app itself reads the text.
//
//   ft_language_chars CODE TEXT ALL_OUT BOLD_OUT HEADER_OUT
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "lexicon/language.h"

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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: ft_language_chars CODE TEXT ALL_OUT BOLD_OUT HEADER_OUT\n");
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
      !write(argv[5], beyond_ascii(language->header_characters))) {
    std::fprintf(stderr, "ft_language_chars: cannot write its characters\n");
    return 1;
  }
  return 0;
}
